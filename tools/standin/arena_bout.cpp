// The arena's bouts over the duel machinery: the server starts them, both sides at full health.
#include "tools/standin/fight_service.h"

namespace olg::standin {

bool FightService::start_bout(HeroState& a, HeroState& b, bool b_defends, const std::string& scene, int64_t now) {
    if (running(a.id) || running(b.id)) return false;
    const ItemBook& items = catalogue_.items();
    a.set_hp(a.hp_max(items), now, items);
    b.set_hp(b.hp_max(items), now, items);
    const RoomMember* at = rooms_.where(b.id);
    const bool here = at && at->scene == scene;
    begin_duel(a, b, scene, here ? at->x : b.x, here ? at->y : b.y, b_defends, true, now);
    push_view(a.id, now);
    return true;
}

}  // namespace olg::standin
