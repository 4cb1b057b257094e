/*
 * Checks the bug report dialog in two layers. The BugReportShot tests call static functions on
 * plain data: scaling a picture, turning it into base64 text and building the context line. The
 * BugReportTest tests open the real modal, find its parts by node path and read the outcome from
 * the host's toasts and the log. There show() has to come first, because it creates the modal
 * those paths start from.
 */
#include "game/ui/bug_report.h"

#include <vector>

#include "engine/crypto/base64.h"
#include "engine/ui/button.h"
#include "engine/ui/text_edit.h"
#include "tests/unit/windows/win_fixture.h"
#include "ui/parts/modal.h"

namespace olg::game {
namespace {

Image grey(const int w, const int h) {
    Image im;
    im.width = w;
    im.height = h;
    im.rgba.assign(size_t(w) * size_t(h) * 4, 128);
    return im;
}

TEST(BugReportShot, AWideScreenIsScaledTo720InProportionANarrowOneIsLeftAlone) {
    struct Case {
        int w, h, out_w, out_h;
    };
    // 1920 by 1080 shrinks by 720 / 1920 = 0.375, so the height becomes 405. 1281 by 721 works out
    // at 405.2 and must end as 405. A width of exactly 720 already counts as narrow.
    const Case cases[] = {{1920, 1080, 720, 405}, {700, 500, 700, 500}, {720, 300, 720, 300}, {1281, 721, 720, 405}};
    for (const Case& c : cases) {
        const Image out = BugReport::shot_image(grey(c.w, c.h));
        EXPECT_EQ(out.width, c.out_w) << c.w;
        EXPECT_EQ(out.height, c.out_h) << c.w;
    }
}

TEST(BugReportShot, EncodedBytesFrom400000OnAreLeftOut) {
    EXPECT_EQ(BugReport::shot_text(std::vector<uint8_t>(400000, 7)), "");
    // One byte under the limit. 399999 divides by three, so base64 gives 133333 * 4 = 533332
    // characters and no padding.
    EXPECT_EQ(BugReport::shot_text(std::vector<uint8_t>(399999, 7)).size(), size_t(533332));
    EXPECT_EQ(BugReport::shot_text({}), "");
}

TEST(BugReportShot, ThePictureIsABase64JpegAtMost720Wide) {
    EXPECT_EQ(BugReport::shot(Image{}), "");
    const std::string text = BugReport::shot(grey(1280, 720));
    ASSERT_FALSE(text.empty());
    const auto bytes = base64_decode(text);
    ASSERT_TRUE(bytes.has_value());
    ASSERT_GT(bytes->size(), size_t(3));
    // A JPEG stream begins with the marker FF D8.
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);
    const auto decoded = decode_image(*bytes);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->width, 720);
    EXPECT_EQ(decoded->height, 405);
}

TEST(BugReportShot, ContextNamesTheSceneOrAQuestionMark) {
    EXPECT_EQ(BugReport::ctx("city", "Linux", 37), "сцена city · Linux · Мощь 37");
    EXPECT_EQ(BugReport::ctx("", "Linux", 0), "сцена ? · Linux · Мощь 0");
}

class BugReportTest : public test::WinTest {
protected:
    ui::Modal* show() {
        ui::Modal* m = BugReport::show(nullptr, host, "");
        run(0.05);
        return m;
    }
};

TEST_F(BugReportTest, TwoCharactersAreRefusedAndTheSendButtonStaysEnabled) {
    ui::Modal* modal = show();
    EXPECT_TRUE(log.has("ZT bug open"));
    auto* text = modal->box()->get_node_as<TextEdit>("Edit");
    auto* send = modal->box()->get_node_as<Button>("Row/Send");
    ASSERT_TRUE(text && send);
    // Five characters as typed, but only two once the outer spaces are trimmed.
    text->set_text("  ой ");
    send->pressed.emit();
    run(0.05);
    EXPECT_EQ(host->toasts, std::vector<std::string>{std::string("! ") + BugReport::SHORT});
    EXPECT_FALSE(send->is_disabled());
    EXPECT_TRUE(Weak<ui::Modal>(modal)) << "the modal stays";
    EXPECT_EQ(text->text(), "  ой ");
}

TEST_F(BugReportTest, TheTextBoxTakesAtMost2000Characters) {
    ui::Modal* modal = show();
    auto* text = modal->box()->get_node_as<TextEdit>("Edit");
    text->set_text(std::string(2100, 'a'));
    EXPECT_EQ(text->text().size(), size_t(2000));
}

TEST_F(BugReportTest, CancelClosesTheModalAndTheDriverHearsOfTheTextBox) {
    ui::Modal* modal = show();
    // The weak handle turns false when the modal is freed, so the check after the close touches no
    // dangling pointer.
    const Weak<ui::Modal> shown(modal);
    run(0.6);
    EXPECT_EQ(log.lines().count("ZT bug ed "), 1);
    modal->box()->get_node_as<Button>("Row/Cancel")->pressed.emit();
    run(0.05);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(host->toasts.empty());
}

}  // namespace
}  // namespace olg::game
