/*
 * Checks the stack of short messages: cleaning markup from the text, keeping at most three toasts,
 * sizing labels, fading, the error shake and placement below the screen's top inset. push cleans
 * the text first and drops it if nothing is left. Effects that need a position, such as the shake
 * and its buzz, wait for a layout, so those tests lay out before they run the clock.
 */
#include "ui/parts/toast.h"

#include <vector>

#include "engine/ui/label.h"
#include "engine/ui/panel_container.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class ToastTest : public test::KitTest {
protected:
    Toast* stack(const glm::vec2 view = {1280, 720}) {
        set_view(view);
        return layer->make_child<Toast>();
    }
    // Relies on the toast's inner node names; a node of another type at that path gives null.
    static Label* label_of(PanelContainer* t) { return dynamic_cast<Label*>(t->get_node("Row/Text")); }
    static std::vector<std::string> texts(const Toast* s) {
        std::vector<std::string> out;
        for (PanelContainer* t : s->toasts()) out.push_back(label_of(t)->text());
        return out;
    }
};

TEST(ToastClean, StripsTagsAndTheTwoEntities) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Готово", "Готово"},
        {"<b>Меч</b> надет", "Меч надет"},
        {"  <i></i>  ", ""},
        {"<br/><span class=\"x\">", ""},
        {"Сила&nbsp;+5", "Сила +5"},
        {"Мечи &amp; щиты", "Мечи & щиты"},
        {"&amp;nbsp;", "&nbsp;"},
        {"1 < 2", "1 < 2"},
        {"a <b c", "a <b c"},
        {"\t<p>Привет</p>\n", "Привет"},
    };
    for (const auto& c : cases) EXPECT_EQ(Toast::clean(c.in), c.out) << c.in;
}

TEST_F(ToastTest, ATextThatIsOnlyMarkupShowsNothing) {
    Toast* s = stack();
    s->push("<b></b>");
    s->push("   ");
    EXPECT_TRUE(s->toasts().empty());
}

TEST_F(ToastTest, AFourthToastRemovesTheOldestAtOnce) {
    Toast* s = stack();
    for (const char* t : {"Один", "Два", "Три", "Четыре"}) s->push(t);
    // No time is run after the pushes, so the oldest toast must leave the list at once, without a
    // fade.
    EXPECT_EQ(texts(s), (std::vector<std::string>{"Два", "Три", "Четыре"}));
}

TEST_F(ToastTest, TheLabelIsAtLeastAsWideAsTheScreenAllows) {
    Toast* s = stack({400, 800});
    const auto pic = CanvasTexture::from_image(Image{4, 4, std::vector<uint8_t>(64, 255)}, "pic");
    s->push("Без картинки");
    s->push("С картинкой", pic);
    const auto shown = s->toasts();
    // In a 400 wide view the label gets 320, or 280 beside a picture, which costs it 40.
    EXPECT_EQ(label_of(shown[0])->custom_minimum_size().x, 320.0f);
    EXPECT_EQ(label_of(shown[1])->custom_minimum_size().x, 280.0f);
    // A wide screen does not widen the label further: the toast's full width, less four gaps, is
    // the cap.
    EXPECT_EQ(Toast::label_width(1280, false), T::TOAST_W - 4 * T::GAP);
}

TEST_F(ToastTest, EachToastFadesInStaysAndFadesOut) {
    Toast* s = stack();
    // The last argument is the stay of one second. Counting from the push, the toast is opaque at
    // 0.15, still opaque at 1.15, fading at 1.35 and gone by 1.65, after which t must not be read.
    s->push("Готово", nullptr, false, 1.0);
    PanelContainer* t = s->toasts()[0];
    EXPECT_EQ(t->modulate().a, 0.0f);
    run(0.15);
    EXPECT_EQ(t->modulate().a, 1.0f);
    run(1.0);
    EXPECT_EQ(t->modulate().a, 1.0f);
    run(0.2);
    EXPECT_LT(t->modulate().a, 1.0f);
    run(0.3);
    EXPECT_TRUE(s->toasts().empty());
}

TEST_F(ToastTest, AnErrorIsRedAndShakenOnceTheStackHasPlacedIt) {
    mobile = true;
    Toast* s = stack();
    s->push("Нет связи с сервером", nullptr, true);
    s->push("Готово");
    EXPECT_EQ(label_of(s->toasts()[0])->theme_color("font_color"), T::TOAST_ERR);
    EXPECT_EQ(label_of(s->toasts()[1])->theme_color("font_color"), T::INK_L);
    // The stack has not placed the toast yet, so the shake has no resting position to start from,
    // and the buzz waits with it.
    EXPECT_TRUE(buzzes.empty());
    ui.layout();
    EXPECT_EQ(buzzes, std::vector<int>{T::VIBRATE_ERR_MS});
    // Read after the layout: this is the resting place the shake swings around and must return to
    // exactly. One fifth of the way in, the toast stands 6 to the right of it.
    const float x0 = s->toasts()[0]->position().x;
    run(T::SHAKE / 5);
    EXPECT_EQ(s->toasts()[0]->position().x, x0 + 6);
    run(T::SHAKE);
    EXPECT_EQ(s->toasts()[0]->position().x, x0);
}

TEST_F(ToastTest, TheStackHangsBelowTheTopInset) {
    // The inset is shared static state and is set before the stack is made, so that the first
    // placement uses it.
    T::SAFE = Margins(0, 24, 0, 0);
    Toast* s = stack();
    s->push("Готово");
    ui.layout();
    EXPECT_EQ(s->position().y, T::TOAST_TOP + 24);
    EXPECT_EQ(s->rect().center().x, 640.0f);
    T::SAFE = Margins(0, 40, 0, 0);
    // place() applies the new inset to a stack that is already shown, moving it from 24 to 40
    // below T::TOAST_TOP.
    s->place();
    ui.layout();
    EXPECT_EQ(s->position().y, T::TOAST_TOP + 40);
}

}  // namespace
}  // namespace olg::ui
