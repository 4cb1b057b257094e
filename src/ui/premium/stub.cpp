/*
 * Answers the bag's calls locally: Hero replies to actions through a coroutine, while Hud records
 * what it is told and builds real tip and dialog nodes as its children. Hud reaches the hero
 * through a weak handle, to compare an item with the worn one.
 */
#include "ui/premium/stub.h"

#include "engine/io/json_read.h"
#include "ui/parts/item_record.h"
#include "ui/premium/d.h"
#include "ui/premium/data.h"

namespace olg::ui {

namespace {

// Both parameters are taken by value because the coroutine outlives the call to act; the handle is
// read after the wait, as the hero may be gone by then.
Task<bool> answer(Weak<Stub::Hero> hero, nlohmann::json a) {
    co_await next_frame();
    if (Stub::Hero* h = hero.get(); h && h->on_act) h->on_act(a);
    co_return true;
}

Task<bool> agreed() { co_return true; }

}  // namespace

Stub::Hero::Hero() : Node("Hero") { v = game::HeroView(Data::view()); }

Task<bool> Stub::Hero::act(nlohmann::json a) {
    log.push_back(a);
    return answer(Weak<Hero>(this), std::move(a));
}

ItemArt Stub::Art::art() const { return D::art(); }

Stub::Hud::Hud(Weak<Hero> hero) : Control("StubHud"), hero_(std::move(hero)) {
    set_mouse_filter(MouseFilter::ignore);
    tip_ = make_child<ItemTip>();
}

void Stub::Hud::toast(const std::string& text, bool, double) { toasts.push_back(text); }

Task<bool> Stub::Hud::ask(std::string, std::string, std::string) { return agreed(); }

ItemDialog* Stub::Hud::item_dialog(const nlohmann::json& e, const ItemArt& art, const std::string& slot_name) {
    if (ItemDialog* old = dialog_.get()) old->queue_free();
    auto* d = make_child<ItemDialog>();
    d->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    d->set_techniques(nlohmann::json::object());
    d->open(e, art, slot_name);
    dialog_ = d;
    return d;
}

void Stub::Hud::tip_item(const nlohmann::json& e, const glm::vec2 at, const bool cmp) {
    // Stays -1 when cmp is off, the hero is gone or the worn item gives no power.
    int worn_g = -1;
    if (const Hero* h = hero_.get(); h && cmp)
        if (const auto gz = ItemPower::of(obj(h->v.worn(), str(e, "s")))) worn_g = gz->g;
    tip_->show_tip(e, worn_g);
    tip_->popup_at(at);
}

void Stub::Hud::tip_hide() { tip_->hide(); }

}  // namespace olg::ui
