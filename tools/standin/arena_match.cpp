/*
 * Carries arena matches from the queue to the return to town. request() and control() fill queue_,
 * match_queue() forms two sides from it, and start() opens a match in a scene of its own, also for
 * callers that bring their own terms. From there pulse() moves the match through join, count,
 * fight, pause and done, repeating count to pause until a side has enough rounds. In a fight
 * pair_free() opens bouts, settle() knocks out their losers, and check_round() ends the round when
 * a side has nobody standing. in_match_ ties fighters to their match from start() to send_back()
 * and must stay in step with matches_.
 */
#include "tools/standin/arena_match.h"

#include <algorithm>
#include <cmath>

#include "tools/standin/json_read.h"

namespace olg::standin {
namespace {

constexpr const char* kGrounds[] = {"Северная", "Южная", "Восточная", "Западная"};
constexpr double kPi = 3.14159265358979;
// Where the sides stand on the arena: side a south of the middle facing north, side b facing it.
constexpr double kMidX = 32;
constexpr double kSideY[2] = {36, 28};
constexpr double kMateGap = 4;

}  // namespace

int ArenaMatch::team_of(const std::string& id) const {
    for (int t = 0; t < 2; ++t) {
        if (std::find(team[t].begin(), team[t].end(), id) != team[t].end()) return t;
    }
    return -1;
}

ArenaMatches::ArenaMatches(const Catalogue& catalogue, GameClock& clock, LinkSink& sink, Rooms& rooms,
                           FightService& fights, VenueViews& venues, Parties& parties, Bots& bots, CrowdHost& host)
    : catalogue_(catalogue),
      clock_(clock),
      sink_(sink),
      rooms_(rooms),
      fights_(fights),
      venues_(venues),
      parties_(parties),
      bots_(bots),
      host_(host) {}

// ---- the queue ----

bool ArenaMatches::is_bot(const std::string& id) const { return const_cast<Bots&>(bots_).find(id) != nullptr; }

// A hero in no room counts as out of town, which is how upkeep_queue() notices a closed link.
bool ArenaMatches::in_town(const std::string& id) const {
    const RoomMember* at = rooms_.where(id);
    return at && at->scene == "city";
}

bool ArenaMatches::queued(const std::string& id) const {
    for (const Entry& e : queue_) {
        if (std::find(e.ids.begin(), e.ids.end(), id) != e.ids.end()) return true;
    }
    return false;
}

// Counts heroes, not entries, so a pair adds 2.
size_t ArenaMatches::queue_size(int kind) const {
    size_t n = 0;
    for (const Entry& e : queue_) {
        if (e.kind == kind) n += e.ids.size();
    }
    return n;
}

// An id stands in at most one entry, as joining tests queued() first, so the search may stop at
// the first hit. The venues are updated here, but the heroes are not told: a caller that owes them
// an "rq" with "off" sends it.
void ArenaMatches::leave_queue(const std::string& id) {
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        if (std::find(it->ids.begin(), it->ids.end(), id) == it->ids.end()) continue;
        // A pair leaves together.
        for (const std::string& each : it->ids) venues_.queue(each, false);
        queue_.erase(it);
        return;
    }
}

std::string ArenaMatches::refuse_join(const std::string& hero, int64_t k, int64_t duo, std::string& why,
                                      std::string& mate) const {
    // Returns the error code, or an empty string when the hero may queue. The first failing test
    // names the error, so a hero in a match hears "rq_busy" even when the kind is wrong too.
    if (in_match_.count(hero)) return "rq_busy";
    if (k != 1 && k != 2) return "rq_no";
    if (!in_town(hero)) return "rq_scene";
    HeroState* h = host_.hero(hero);
    if (!h) return "rq_no";
    if (fights_.running(hero)) {
        why = "Сначала закончите бой";
        return "rq_no";
    }
    if (!h->cave.empty()) {
        why = "Сначала закончите поход";
        return "rq_no";
    }
    if (k == 2 && duo == 1) {
        // The first party member found free becomes the mate without being asked, and learns of it
        // from the "rq" message that request() sends to both.
        for (const std::string& id : parties_.members_of(hero)) {
            if (id != hero && in_town(id) && !in_match_.count(id) && !queued(id) && !fights_.running(id)) {
                mate = id;
                break;
            }
        }
        if (mate.empty()) {
            why = "Вдвоём — с напарником по группе, который в городе";
            return "rq_no";
        }
    }
    return "";
}

void ArenaMatches::request(const std::string& hero, const Json& m) {
    const Json& on = jat(m, "on");
    // A missing "k" or "duo" takes its default, while one that is there but no number is refused
    // below. The conditional yields a copy, which the reference keeps alive to the end of the
    // function. "on" has no default and must be sent.
    const Json& k = m.contains("k") ? jat(m, "k") : Json(1);
    const Json& duo = m.contains("duo") ? jat(m, "duo") : Json(0);
    if (!on.is_number() || !k.is_number() || !duo.is_number()) {
        host_.tell(hero, Json{{"t", "err"}, {"e", "rq_no"}});
        return;
    }
    const bool join = jint(on, 0) != 0;
    if (!join || queued(hero)) {
        // A second "rq" while queued leaves, as the venue's button does with "on" 0.
        if (in_match_.count(hero)) {
            host_.tell(hero, Json{{"t", "err"}, {"e", "rist_busy"}});
            return;
        }
        // The ids are copied before leave_queue() erases the entry, so that a mate hears "off" as
        // well. A hero who was not queued still gets the message.
        std::vector<std::string> out{hero};
        for (const Entry& e : queue_) {
            if (std::find(e.ids.begin(), e.ids.end(), hero) != e.ids.end()) out = e.ids;
        }
        leave_queue(hero);
        for (const std::string& id : out) host_.tell(id, Json{{"t", "rq"}, {"st", "off"}});
        return;
    }
    std::string why;
    std::string mate;
    const int64_t kind = jint(k, 0);
    // "duo" has a meaning for kind 2 alone; with kind 1 it is ignored and the hero queues singly.
    const int64_t pair = kind == 2 ? jint(duo, 0) : 0;
    const std::string code = refuse_join(hero, kind, pair, why, mate);
    if (!code.empty()) {
        Json err{{"t", "err"}, {"e", code}};
        if (!why.empty()) err["why"] = why;
        host_.tell(hero, err);
        return;
    }
    Entry e{static_cast<int>(kind), {hero}};
    // A pair shares one entry, which is what keeps the two on the same side in match_queue().
    if (!mate.empty()) e.ids.push_back(mate);
    queue_.push_back(e);
    // Counted after the entry is added, so the first hero alone hears 1 and a first pair hears 2.
    const size_t n = queue_size(e.kind);
    for (const std::string& id : e.ids) {
        venues_.queue(id, true);
        host_.tell(id, Json{{"t", "rq"}, {"st", "q"}, {"k", e.kind}, {"duo", e.ids.size() > 1 ? 1 : 0}, {"n", n}});
    }
}

// Returns true when the switch was meant for the queue, even if it failed; the reason is then in
// error.
bool ArenaMatches::control(const Json& sw, std::string& error) {
    if (!sw.contains("rq_bot")) return false;
    const std::string id = jstr(sw, "rq_bot", "");
    const Json& k = sw.contains("k") ? jat(sw, "k") : Json(1);
    if (!is_bot(id)) {
        error = "\"rq_bot\" names no bot";
    } else if (jnum(sw, "on", 1) == 0) {
        leave_queue(id);
    } else if (!k.is_number() || (jint(k, 0) != 1 && jint(k, 0) != 2)) {
        error = "\"k\" takes 1 or 2";
    } else if (queued(id) || in_match_.count(id)) {
        error = "the bot is queued or in a match already";
    } else {
        queue_.push_back(Entry{static_cast<int>(jint(k, 1)), {id}});
    }
    return true;
}

void ArenaMatches::upkeep_queue() {
    // Heroes who went out of town or whose link closed are out of the queue; bots wait anywhere.
    std::vector<std::string> away;
    // The ids are gathered first because leave_queue() erases from queue_, which this loop is
    // walking.
    for (const Entry& e : queue_) {
        for (const std::string& id : e.ids) {
            if (!is_bot(id) && !in_town(id)) away.push_back(id);
            if (is_bot(id) && !host_.hero(id)) away.push_back(id);
        }
    }
    for (const std::string& id : away) {
        // When both of a pair are away, the second call finds no entry and does nothing, but each
        // still gets its message.
        leave_queue(id);
        host_.tell(id, Json{{"t", "rq"}, {"st", "off"}});
    }
}

// Fills the sides in queue order, putting an entry on the first side with room for it whole. For
// kind 2 with a alone, then the pair b and c, then d alone: a opens side 0, the pair does not fit
// there and takes side 1, and d joins a. A call makes at most one match.
void ArenaMatches::match_queue(int kind) {
    const size_t side = kind == 2 ? 2 : 1;
    std::array<std::vector<std::string>, 2> team;
    std::vector<size_t> taken;
    for (size_t i = 0; i < queue_.size(); ++i) {
        const Entry& e = queue_[i];
        // An entry with a hero in some other fight is passed over but keeps its place in the
        // queue.
        const bool busy = std::any_of(e.ids.begin(), e.ids.end(), [&](const std::string& id) { return fights_.running(id); });
        if (e.kind != kind || busy) continue;
        for (auto& t : team) {
            if (t.size() + e.ids.size() > side) continue;
            t.insert(t.end(), e.ids.begin(), e.ids.end());
            taken.push_back(i);
            break;
        }
        if (team[0].size() == side && team[1].size() == side) break;
    }
    // Nothing has been changed up to here, so sides that are not full simply leave the queue as it
    // was.
    if (team[0].size() != side || team[1].size() != side) return;
    // Erased from the back, as removing entry 0 first would shift entry 2 to place 1 and make the
    // remaining indices wrong.
    for (auto it = taken.rbegin(); it != taken.rend(); ++it) queue_.erase(queue_.begin() + static_cast<long>(*it));
    for (int t = 0; t < 2; ++t) {
        for (const std::string& id : team[t]) {
            // The entries are gone already, so leave_queue() inside start() will not find these
            // heroes, and the venues must be told here.
            venues_.queue(id, false);
            const std::string vs = [&] {
                std::string out;
                for (const std::string& other : team[1 - t]) {
                    const HeroState* h = host_.hero(other);
                    out += (out.empty() ? "" : " и ") + (h ? h->name : std::string("герой"));
                }
                return out;
            }();
            host_.tell(id, Json{{"t", "rq"}, {"st", "match"}, {"k", kind}, {"vs", {{"name", vs}}}});
        }
    }
    start(kind, team[0], team[1]);
}

// ---- matches ----

int ArenaMatches::start(int kind, const std::vector<std::string>& a, const std::vector<std::string>& b,
                        MatchTerms terms) {
    const size_t size = kind == 2 ? 2 : 1;
    // The tests all come before the first change, so a result of 0 leaves queue, matches and
    // heroes as they were.
    if ((kind != 1 && kind != 2) || a.size() != size || b.size() != size) return 0;
    std::set<std::string> all;
    for (const auto* list : {&a, &b}) {
        for (const std::string& id : *list) {
            // The failed insert catches an id given twice, be it on one side or on both.
            if (!host_.hero(id) || in_match_.count(id) || fights_.running(id) || !all.insert(id).second) return 0;
        }
    }
    // A challenge may draw in heroes who still wait in the queue. Their entry goes, and with it a
    // mate who queued as their pair.
    for (const std::string& id : all) leave_queue(id);
    const int64_t now = clock_.now();
    Match& m = matches_[next_];
    m.id = next_++;
    m.kind = kind;
    m.team = {a, b};
    m.terms = std::move(terms);
    m.scene = "ristalishche:" + instance_key(keys_);
    m.started = now;
    m.at = now + kJoinMs;
    // Must follow the lines that fill in id, kind, team and scene, because the maker reads them.
    // It may return null, so later uses of the field test for that.
    if (make_field) m.field = make_field(m);
    const Json fl = m.field ? m.field->flags() : Json();
    // The grounds take turns by match id: match 5 gets index 5 % 4 = 1, the second name.
    const std::string ground = kGrounds[static_cast<size_t>(m.id) % std::size(kGrounds)];
    m.ground = ground;
    for (const std::string& id : all) {
        in_match_[id] = m.id;
        const std::array<double, 3> at = slot(m, id);
        // A bot is moved into the scene right here and counts as joined. A player is only sent a
        // "tp", and watch_arrivals() has to see the hero in the scene.
        if (is_bot(id)) {
            if (const RoomMember* was = rooms_.where(id)) {
                // Copied out, so that nothing is read through was once join() has changed the
                // rooms.
                const LinkId link = was->link;
                rooms_.join(link, *host_.hero(id), m.scene, at[0], at[1], at[2], 0, 0);
            }
            m.joined.insert(id);
            continue;
        }
        // "vs" names the other side, hence 1 - t.
        const int t = m.team_of(id);
        Json tp{{"t", "tp"}, {"s", m.scene}, {"why", "rist"}, {"x", at[0]}, {"y", at[1]}, {"r", at[2]},
                {"arena", ground}, {"vs", {{"name", names(m, 1 - t)}}}};
        with_teams(m, tp);
        if (!fl.is_null()) tp["fl"] = fl;
        host_.tell(id, tp);
        Json wait{{"t", "rmatch"}, {"a", side(a.front())}, {"b", side(b.front())}};
        with_teams(m, wait);
        host_.tell(id, wait);
    }
    return m.id;
}

Json ArenaMatches::side(const std::string& id) const {
    const HeroState* h = host_.hero(id);
    return Json{{"id", id}, {"name", h ? h->name : "герой"}};
}

Json ArenaMatches::team_list(const Match& m, int team) const {
    Json out = Json::array();
    for (const std::string& id : m.team[team]) out.push_back(side(id));
    return out;
}

std::string ArenaMatches::names(const Match& m, int team) const {
    std::string out;
    for (const std::string& id : m.team[team]) {
        const HeroState* h = host_.hero(id);
        out += (out.empty() ? "" : " и ") + (h ? h->name : std::string("герой"));
    }
    return out;
}

// Does nothing for one against one, so callers can apply it without looking at the kind.
void ArenaMatches::with_teams(const Match& m, Json& message) const {
    if (m.kind != 2) return;
    message["ta"] = team_list(m, 0);
    message["tb"] = team_list(m, 1);
}

// Spreads mates evenly around kMidX: in a side of two the first stands at 32 + 4 * (0 - 0.5) = 30
// and the second at 34. A single fighter stands at 32, and the max keeps its division from being
// by zero. The id must belong to the match, since team_of() would otherwise give -1 as an index.
std::array<double, 3> ArenaMatches::slot(const Match& m, const std::string& id) const {
    const int t = m.team_of(id);
    const auto& list = m.team[t];
    const double i = static_cast<double>(std::find(list.begin(), list.end(), id) - list.begin());
    const double x = kMidX + (static_cast<double>(list.size()) - 1) * kMateGap * (i / std::max<double>(1, list.size() - 1) - 0.5);
    return {x, kSideY[t], t == 0 ? kPi : 0.0};
}

// Those who left the match are passed over, so they hear neither later rounds nor the result.
void ArenaMatches::tell_all(const Match& m, const Json& message) {
    for (const auto& list : m.team) {
        for (const std::string& id : list) {
            if (!m.gone.count(id)) host_.tell(id, message);
        }
    }
}

// The pointer is borrowed: pulse() erases the match after its fighters have been sent back, so it
// should not be kept across pulses.
const ArenaMatch* ArenaMatches::match_of(const std::string& id) const {
    const auto it = in_match_.find(id);
    if (it == in_match_.end()) return nullptr;
    const auto m = matches_.find(it->second);
    return m == matches_.end() ? nullptr : &m->second;
}

std::vector<const ArenaMatch*> ArenaMatches::matches() const {
    std::vector<const ArenaMatch*> out;
    for (const auto& [id, m] : matches_) out.push_back(&m);
    return out;
}

// Gives a null Json both for an unknown match and for one without a field.
Json ArenaMatches::flags(const int match) const {
    const auto it = matches_.find(match);
    return it == matches_.end() || !it->second.field ? Json() : it->second.field->flags();
}

// Until m.at a player may still be on the way. Once seen in the scene the player is joined, and
// from then on being elsewhere at a pulse counts as leaving, in whatever phase.
void ArenaMatches::watch_arrivals(Match& m, int64_t now) {
    for (const auto& list : m.team) {
        for (const std::string& id : list) {
            if (m.gone.count(id) || is_bot(id)) continue;
            const RoomMember* at = rooms_.where(id);
            const bool here = at && at->scene == m.scene;
            if (here) {
                m.joined.insert(id);
            } else if (m.joined.count(id) || (m.phase == ArenaMatch::Phase::join && now >= m.at)) {
                on_leave(id);
            }
        }
    }
}

void ArenaMatches::count(Match& m, int64_t now) {
    ++m.round;
    // This clears those who left as well; begin_round() puts them down again from m.gone.
    m.down.clear();
    m.phase = ArenaMatch::Phase::count;
    m.at = now + kCountMs;
    const ItemBook& items = catalogue_.items();
    for (const auto& list : m.team) {
        for (const std::string& id : list) {
            // Health is restored before each round, so damage from the last one does not carry
            // over.
            if (HeroState* h = host_.hero(id)) h->set_hp(h->hp_max(items), now, items);
        }
    }
    // "a" and "b" hold just the first fighter of each side; for two a side with_teams() adds the
    // full lists.
    Json c{{"t", "rmatch"}, {"st", "count"}, {"rd", m.round}, {"ms", kCountMs},
           {"a", side(m.team[0].front())}, {"b", side(m.team[1].front())}};
    with_teams(m, c);
    if (m.field && !m.field->flags().is_null()) c["fl"] = m.field->flags();
    tell_all(m, c);
}

void ArenaMatches::begin_round(Match& m, int64_t now) {
    m.phase = ArenaMatch::Phase::fight;
    m.bouts.clear();
    for (const auto& list : m.team) {
        for (const std::string& id : list) {
            // Must come before the field starts and the pairing runs, so that nobody who left is
            // counted in the new round.
            if (m.gone.count(id)) m.down.insert(id);
        }
    }
    if (m.field) m.field->round_start(m, now);
    pair_free(m, now);
    check_round(m, now);
}

bool ArenaMatches::standing(const Match& m, const std::string& id) const { return !m.down.count(id) && !m.gone.count(id); }

// Every standing fighter not in a bout meets the first free standing one of the other side.
void ArenaMatches::pair_free(Match& m, int64_t now) {
    // A bout that is over no longer binds its fighters, so a winner counts as free again.
    const auto busy = [&](const std::string& id) {
        return std::any_of(m.bouts.begin(), m.bouts.end(),
                           [&](const Bout& b) { return !b.over && (b.a == id || b.b == id); });
    };
    for (const std::string& a : m.team[0]) {
        if (!standing(m, a) || busy(a)) continue;
        for (const std::string& b : m.team[1]) {
            if (!standing(m, b) || busy(b)) continue;
            Bout bout;
            const bool a_bot = is_bot(a);
            const bool b_bot = is_bot(b);
            // In a mixed bout the player goes first. That order matters later: pulse() looks for
            // results under bout.a, and the code that breaks off a duel does so through bout.a.
            bout.a = a_bot && !b_bot ? b : a;
            bout.b = a_bot && !b_bot ? a : b;
            HeroState* first = host_.hero(bout.a);
            HeroState* second = host_.hero(bout.b);
            // Two bots, a fighter gone meanwhile or a bout the fights refuse: settled by power.
            bout.bots = a_bot && b_bot;
            // A duel that could not be started sets bots too. From here on the flag means that no
            // duel runs for this bout, so nothing tries to end one, and pulse() decides it once
            // until has passed.
            if (!bout.bots) {
                bout.bots = !first || !second || !fights_.start_bout(*first, *second, !is_bot(bout.b), m.scene, now);
            }
            bout.until = now + kBotBoutMs;
            // Stored before the next fighter of side 0 is looked at, so busy() already sees this
            // opponent as taken.
            m.bouts.push_back(bout);
            break;
        }
    }
}

// The result is only noted here; pulse() acts on it and drops those of heroes in no match.
void ArenaMatches::fight_ended(const std::string& hero, const std::string& result) { ended_.emplace_back(hero, result); }

void ArenaMatches::settle(Match& m, size_t index, const std::string& winner, int64_t now) {
    // Marked first, so that stop_bouts() leaves this bout alone if the round ends below, and
    // pair_free() sees the winner as free.
    m.bouts[index].over = true;
    // Copies: what follows may pair fighters anew and grow the list.
    const std::string a = m.bouts[index].a;
    const std::string b = m.bouts[index].b;
    // winner may refer into m.bouts, so it is read here, before pair_free() can grow the list.
    const std::string loser = winner == a ? b : a;
    // A bout costs no health outside the arena: the fallen hero reads its view again soon.
    const ItemBook& items = catalogue_.items();
    for (const std::string& id : {a, b}) {
        if (HeroState* h = host_.hero(id)) h->set_hp(h->hp_max(items), now, items);
    }
    knock_out(m, loser, now);
    // knock_out() may have ended the round by way of check_round(), and no new bout may open after
    // that.
    if (m.phase != ArenaMatch::Phase::fight) return;
    pair_free(m, now);
}

void ArenaMatches::knock_out(Match& m, const std::string& id, int64_t now) {
    // A second knockout of the same fighter, or one outside the fight phase, changes nothing, so
    // it cannot end another round.
    if (m.phase != ArenaMatch::Phase::fight || m.down.count(id)) return;
    m.down.insert(id);
    if (m.kind == 2) rooms_.broadcast(m.scene, Json{{"t", "rdown"}, {"id", id}}, 0);
    // The field hears of it before the round is checked, so a flag the fighter carried falls while
    // the round still runs.
    if (m.field) m.field->knocked_out(m, id, now);
    check_round(m, now);
}

void ArenaMatches::check_round(Match& m, int64_t now) {
    if (m.phase != ArenaMatch::Phase::fight) return;
    for (int t = 0; t < 2; ++t) {
        const bool any = std::any_of(m.team[t].begin(), m.team[t].end(), [&](const std::string& id) { return standing(m, id); });
        // Returning at once keeps a single check from ending the round for both sides.
        if (!any) return end_round(m, 1 - t, "", now);
    }
}

void ArenaMatches::on_knocked_out(const std::string& id) {
    const auto it = in_match_.find(id);
    if (it == in_match_.end()) return;
    Match& m = matches_.at(it->second);
    const int64_t now = clock_.now();
    for (Bout& bout : m.bouts) {
        if (bout.over || (bout.a != id && bout.b != id)) continue;
        // The bout is closed before the knockout is counted. Its duel is then ended just once, and
        // the opponent is free when pair_free() runs below.
        bout.over = true;
        if (!bout.bots) {
            // The result is given from the view of bout.a: "lose" when that is the fallen fighter,
            // "win" when it is the other one.
            if (HeroState* h = host_.hero(bout.a)) fights_.end(*h, bout.a == id ? "lose" : "win", now);
        }
    }
    knock_out(m, id, now);
    if (m.phase == ArenaMatch::Phase::fight) pair_free(m, now);
}

void ArenaMatches::on_leave(const std::string& id) {
    const auto it = in_match_.find(id);
    if (it == in_match_.end()) return;
    Match& m = matches_.at(it->second);
    // watch_arrivals() and other callers may report the same hero again; the first report settles
    // it.
    if (m.gone.count(id)) return;
    const int64_t now = clock_.now();
    // The knockout comes before the mark in m.gone, so a "round" message that it sets off still
    // goes to the leaver. Outside a fight it does not change the score.
    on_knocked_out(id);
    m.gone.insert(id);
    if (m.field) m.field->left(m, id, now);
    const int t = m.team_of(id);
    // A side that has left entirely loses the match at once, whatever the score. If one of two
    // mates remains, the match goes on one short, and leaving after the result changes nothing.
    const bool all_gone = std::all_of(m.team[t].begin(), m.team[t].end(), [&](const std::string& x) { return m.gone.count(x) > 0; });
    if (all_gone && m.phase != ArenaMatch::Phase::done) {
        stop_bouts(m, now);
        finish(m, 1 - t, now);
    }
}

// Takes the match by number because a field's callback keeps nothing else of it. An unknown match
// or team is ignored, and so is a call outside the fight phase, which end_round() turns away.
void ArenaMatches::win_round(int match, int team, const std::string& why) {
    const auto it = matches_.find(match);
    if (it == matches_.end() || (team != 0 && team != 1)) return;
    end_round(it->second, team, why, clock_.now());
}

void ArenaMatches::stop_bouts(Match& m, int64_t now) {
    for (Bout& bout : m.bouts) {
        if (bout.over) continue;
        // Set before the duel is ended, so a result that comes in for it later finds the bout
        // closed and is passed over in pulse().
        bout.over = true;
        if (bout.bots) continue;
        if (HeroState* h = host_.hero(bout.a); h && fights_.running(h->id)) fights_.end(*h, "retreat", now);
    }
}

void ArenaMatches::end_round(Match& m, int team, const std::string& why, int64_t now) {
    // Only the first end of a round counts, be it by knockout or by flag: the phase moves on to
    // pause below, and a later call stops here.
    if (m.phase != ArenaMatch::Phase::fight) return;
    stop_bouts(m, now);
    ++m.score[team];
    m.phase = ArenaMatch::Phase::pause;
    m.at = now + kPauseMs;
    if (m.field) m.field->round_end(m, now);
    Json r{{"t", "round"}, {"sc", {m.score[0], m.score[1]}}, {"ms", kPauseMs}, {"n", m.round}};
    if (m.kind == 2) {
        r["wt"] = team;
        // A reason is sent when there is one, such as "flag"; a round won by knockouts goes out
        // without "why".
        if (!why.empty()) r["why"] = why;
        with_teams(m, r);
    } else {
        r["a"] = Json{{"id", m.team[0].front()}};
        r["win"] = m.team[team].front();
    }
    tell_all(m, r);
}

// Empty for a bot and for a hero in no room. same_address() skips empty ones, so two unknown
// addresses do not count as equal.
std::string ArenaMatches::address(const std::string& id) const {
    if (is_bot(id)) return "";
    const RoomMember* at = rooms_.where(id);
    return at ? sink_.address(at->link) : "";
}

bool ArenaMatches::same_address(const Match& m) const {
    for (const std::string& a : m.team[0]) {
        const std::string here = address(a);
        if (here.empty()) continue;
        for (const std::string& b : m.team[1]) {
            if (address(b) == here) return true;
        }
    }
    return false;
}

// Each kind has its own rating, stored under the kind as text. A hero without one is given the
// start value, but nothing is stored until finish() moves it.
int64_t ArenaMatches::rating(const std::string& id, int kind) {
    HeroState* h = host_.hero(id);
    if (!h) return kStartRating;
    const auto it = h->arena.find(std::to_string(kind));
    return it == h->arena.end() ? kStartRating : it->second;
}

// team: the winning side, -1 for a draw.
void ArenaMatches::finish(Match& m, int team, int64_t now) {
    // The match stays in matches_ until m.at, so the fighters remain on the arena for a while
    // before pulse() sends them back.
    m.phase = ArenaMatch::Phase::done;
    m.at = now + kBackMs;
    Json res{{"t", "rres"}, {"sc", {m.score[0], m.score[1]}}, {"win", team < 0 ? "" : m.team[team].front()}};
    if (team < 0) res["draw"] = 1;
    const bool same = !m.terms.asis && team >= 0 && same_address(m);
    if (same) res["same"] = 1;
    if (m.terms.asis) {
        res["asis"] = 1;
        res["bet"] = m.terms.bet;
    }
    // The sides' mean ratings move by one Elo step; a draw, a challenge or one address moves nothing.
    std::array<double, 2> mean{0, 0};
    // The means are taken before any rating is written, so both sides are measured by their old
    // values.
    for (int t = 0; t < 2; ++t) {
        for (const std::string& id : m.team[t]) mean[t] += static_cast<double>(rating(id, m.kind));
        mean[t] /= static_cast<double>(m.team[t].size());
    }
    const bool ranked = team >= 0 && !m.terms.asis && !same;
    // Equal means give 0.5, so the winners gain half of kRatingK. If they stood 400 higher, the
    // value is 1 / (1 + 0.1), about 0.91, and they gain only about 0.09 of it. The losers give up
    // the same step.
    const double expected = team < 0 ? 0.5 : 1.0 / (1.0 + std::pow(10.0, (mean[1 - team] - mean[team]) / 400.0));
    const int64_t step = ranked ? std::llround(kRatingK * (1.0 - expected)) : 0;
    Json hs = Json::object();
    for (int t = 0; t < 2; ++t) {
        for (const std::string& id : m.team[t]) {
            // In a draw team is -1 and both sides take the second branch, but step is 0 then.
            const int64_t d = t == team ? step : -step;
            const int64_t now_rating = rating(id, m.kind) + d;
            if (HeroState* h = host_.hero(id); h && d != 0) h->arena[std::to_string(m.kind)] = now_rating;
            // Filled for both kinds, because the one-against-one message below takes its "d" and
            // "rating" from it.
            hs[id] = Json{{"d", d}, {"rating", now_rating}};
        }
    }
    if (m.kind == 2) {
        res["team"] = 1;
        res["wt"] = team;
        res["hs"] = hs;
        with_teams(m, res);
    } else {
        for (int t = 0; t < 2; ++t) {
            const std::string& id = m.team[t].front();
            res[t == 0 ? "a" : "b"] = Json{{"id", id}, {"d", hs[id]["d"]}, {"rating", hs[id]["rating"]}};
        }
    }
    tell_all(m, res);
    if (m.field) m.field->end(m, now);
    // Comes after the result has been told. A match on challenge terms is not ranked, so changed()
    // is not called for it, and its callback has to see to any saving itself.
    if (m.terms.on_result) m.terms.on_result(team);
    if (ranked && changed) changed();
}

std::array<double, 3> ArenaMatches::back_spot() const { return catalogue_.door_front("arena"); }

void ArenaMatches::send_back(Match& m) {
    const std::array<double, 3> at = back_spot();
    const ItemBook& items = catalogue_.items();
    const int64_t now = clock_.now();
    for (const auto& list : m.team) {
        for (const std::string& id : list) {
            // Done for those who left too. An id that still named this match after its removal
            // would make matches_.at() throw in on_leave() or pulse().
            in_match_.erase(id);
            HeroState* h = host_.hero(id);
            if (!h) continue;
            h->set_hp(h->hp_max(items), now, items);
            if (is_bot(id)) {
                if (const RoomMember* was = rooms_.where(id)) {
                    // Both are copied before join() and handed back through set_rank() after it,
                    // since join() is not given them.
                    const int nc = was->nc;
                    const std::string nk = was->nk;
                    const LinkId link = was->link;
                    rooms_.join(link, *h, "city", at[0], at[1], at[2], 0, 0);
                    rooms_.set_rank(link, nc, nk);
                }
            } else if (!m.gone.count(id)) {
                // Players who left before the end are already elsewhere and are not pulled back to
                // town.
                host_.tell(id, Json{{"t", "tp"}, {"s", "city"}, {"why", "rist_back"}, {"x", at[0]}, {"y", at[1]}, {"r", at[2]}});
            }
        }
    }
}

void ArenaMatches::pulse() {
    const int64_t now = clock_.now();
    // Time is up before any result that came after it.
    for (auto& [id, m] : matches_) {
        // The limit is tested in the fight phase alone. A match that passes it during a pause can
        // still be won on its score; otherwise its next round is broken off as a draw.
        if (m.phase != ArenaMatch::Phase::fight || now - m.started <= kMatchMaxMs) continue;
        stop_bouts(m, now);
        finish(m, -1, now);
    }
    std::vector<std::pair<std::string, std::string>> ended;
    // Swapped out first, so a result that arrives while these are settled waits for the next pulse
    // and cannot disturb the loop.
    ended.swap(ended_);
    for (const auto& [hero, result] : ended) {
        const auto it = in_match_.find(hero);
        if (it == in_match_.end()) continue;
        Match& m = matches_.at(it->second);
        for (size_t i = 0; i < m.bouts.size(); ++i) {
            const Bout& bout = m.bouts[i];
            // Only a result given for bout.a is used, so a duel reported for both its heroes is
            // settled once. Bouts broken off earlier are over and are skipped.
            if (bout.over || bout.bots || bout.a != hero) continue;
            // Any result but "win" counts as a loss for bout.a. The bout reference must not be
            // used after this call, as settle() may grow the list; the break sees to that.
            settle(m, i, result == "win" ? bout.a : bout.b, now);
            break;
        }
    }
    // Runs before the matching, so nobody who has just left town is drawn into a match.
    upkeep_queue();
    match_queue(1);
    match_queue(2);
    for (auto it = matches_.begin(); it != matches_.end();) {
        Match& m = it->second;
        // This may finish the match when a side has left, so the switch has to read the phase
        // after it.
        if (m.phase != ArenaMatch::Phase::done) watch_arrivals(m, now);
        switch (m.phase) {
            case ArenaMatch::Phase::join: {
                bool all = true;
                for (const auto& list : m.team) {
                    // Latecomers are marked as gone once the join time is up, so the wait always
                    // ends. With three of four there, the count begins for two against one.
                    for (const std::string& id : list) all = all && (m.joined.count(id) || m.gone.count(id));
                }
                if (all) count(m, now);
                break;
            }
            case ArenaMatch::Phase::count:
                if (now >= m.at) begin_round(m, now);
                break;
            case ArenaMatch::Phase::fight:
                // By index: a settled bout may pair the winner anew.
                for (size_t i = 0; i < m.bouts.size() && m.phase == ArenaMatch::Phase::fight; ++i) {
                    const Bout& bout = m.bouts[i];
                    if (bout.over || !bout.bots || now < bout.until) continue;
                    const HeroState* a = host_.hero(bout.a);
                    const HeroState* b = host_.hero(bout.b);
                    // Equal power goes to bout.a, and so does a bout whose b no longer exists; a
                    // missing a loses to a b that does.
                    const bool a_wins = !b || (a && host_.power(*a) >= host_.power(*b));
                    settle(m, i, a_wins ? bout.a : bout.b, now);
                }
                // The field moves after the bouts and only while the round is still on, so a flag
                // cannot be captured in a round that a knockout has just ended.
                if (m.phase == ArenaMatch::Phase::fight && m.field) m.field->tick(m, now);
                break;
            case ArenaMatch::Phase::pause:
                if (now < m.at) break;
                if (m.score[0] >= kWins || m.score[1] >= kWins) {
                    // Rounds are scored one at a time and tested after each pause, so just one
                    // side can have reached kWins here.
                    finish(m, m.score[0] >= kWins ? 0 : 1, now);
                } else {
                    count(m, now);
                }
                break;
            case ArenaMatch::Phase::done:
                if (now < m.at) break;
                send_back(m);
                // erase() gives the next match, and continue goes on with the outer loop, skipping
                // the ++it that would pass over it.
                it = matches_.erase(it);
                continue;
        }
        ++it;
    }
}

}  // namespace olg::standin
