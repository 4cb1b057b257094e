/*
 * Drives Badge::put, which creates, updates or removes a host's badge depending on the count:
 * positive shows a number, negative a pulsing dot, zero takes the badge away. The fixture gives
 * the host a known size, so the badge's place can be worked out in the host's own coordinates.
 */
#include "ui/parts/badge.h"

#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "tests/unit/kit/kit_fixture.h"

namespace olg::ui {
namespace {

class BadgeTest : public test::KitTest {
protected:
    BadgeTest() {
        host = layer->make_child<Button>("Сумка");
        host->set_rect({200, 100, 80, 50});
        ui.layout();
    }
    Button* host = nullptr;
};

TEST_F(BadgeTest, CountsShowUpToNinetyNineAndThenAPlus) {
    const struct {
        int n;
        bool number;
        const char* text;
        float d;
    } cases[] = {{1, true, "1", T::BADGE_D}, {99, true, "99", T::BADGE_D}, {100, true, "99+", T::BADGE_D},
                 {5000, true, "99+", T::BADGE_D}, {-1, false, "", T::DOT_D}};
    for (const auto& c : cases) {
        Badge* b = Badge::put(host, c.n);
        ASSERT_NE(b, nullptr);
        ui.layout();
        EXPECT_EQ(b->number()->is_visible(), c.number) << c.n;
        if (c.number) {
            EXPECT_EQ(b->number()->text(), c.text) << c.n;
        }
        // A quarter of the badge stands out beyond the host's right and top edges.
        EXPECT_EQ(b->rect(), Rect2(80 - 0.75f * c.d, -0.25f * c.d, c.d, c.d)) << c.n;
    }
}

TEST_F(BadgeTest, ASecondPutReusesTheBadgeAndZeroRemovesIt) {
    Badge* first = Badge::put(host, 3);
    EXPECT_EQ(Badge::put(host, 7), first);
    EXPECT_EQ(host->find_child("Badge"), first);
    EXPECT_EQ(Badge::put(host, 0), nullptr);
    // The badge can no longer be found right after the call, with no frame run in between.
    EXPECT_EQ(host->find_child("Badge"), nullptr);
    EXPECT_EQ(Badge::put(host, 0), nullptr);
    EXPECT_EQ(Badge::put(nullptr, 4), nullptr);
}

TEST_F(BadgeTest, ADotPulsesWhileNegativeAndACountStopsThePulse) {
    Badge* b = Badge::put(host, -1);
    EXPECT_TRUE(b->pulsing());
    // The pulse peaks at 1.25 after 0.8 s and is back at 1 after 1.6 s; a further 0.4 s lands
    // partway up again.
    run(0.8);
    EXPECT_NEAR(b->scale().x, 1.25f, 0.01f);
    run(0.8);
    EXPECT_NEAR(b->scale().x, 1.0f, 0.01f);
    run(0.4);
    EXPECT_GT(b->scale().x, 1.05f);
    Badge::put(host, 2);
    EXPECT_FALSE(b->pulsing());
    EXPECT_EQ(b->scale(), glm::vec2(1.0f));
    // A leftover animation would move the scale during this extra second.
    run(1.0);
    EXPECT_EQ(b->scale(), glm::vec2(1.0f));
}

TEST_F(BadgeTest, TheBadgeNeverCatchesThePointer) {
    Badge::put(host, 5);
    ui.layout();
    // The point lies 3 beyond the host's right edge, so the host itself cannot take the hit.
    const glm::vec2 corner = host->screen_rect().position + glm::vec2(host->size().x + 3.0f, 2.0f);
    EXPECT_EQ(ui.control_at_logical(corner), nullptr);
}

}  // namespace
}  // namespace olg::ui
