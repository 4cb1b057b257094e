/*
 * Lays children out in reading order and starts a new row when the next one would pass the width,
 * so the height follows from the width. rows() alone decides the breaks; measuring, counting and
 * placing all go through it and therefore agree at the same width. When the width changes,
 * size_changed() has the least size worked out again, because the old height may no longer fit the
 * new breaks.
 */
#include "engine/ui/flow_container.h"

#include <algorithm>
#include <cmath>

namespace olg {

FlowContainer::FlowContainer(std::string name) : Container(std::move(name)) {}

void FlowContainer::set_alignment(ContainerAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    // Alignment only shifts children within their rows, so the least size stays valid.
    queue_sort();
}

std::vector<FlowContainer::Row> FlowContainer::rows(const std::vector<Control*>& kids, float width) const {
    const float sep = h_separation();
    std::vector<Row> out;
    for (size_t i = 0; i < kids.size(); ++i) {
        const glm::vec2 m = kids[i]->combined_minimum_size();
        // At width 100 with separation 10, children 40, 50 and 30 wide give two rows: 40 + 10 + 50
        // just fits, and 30 more would not. A child wider than the width still gets a row to
        // itself.
        if (out.empty() || (out.back().count > 0 && out.back().width + sep + m.x > width)) out.push_back(Row{i, 0, 0, 0});
        Row& row = out.back();
        row.width += (row.count > 0 ? sep : 0.0f) + m.x;
        row.height = std::max(row.height, m.y);
        ++row.count;
    }
    return out;
}

float FlowContainer::rows_height(const std::vector<Row>& rows, float v_sep) {
    // The empty check matters: size() is unsigned, and 0 - 1 would wrap to a huge gap count.
    float h = v_sep * float(rows.empty() ? 0 : rows.size() - 1);
    for (const Row& r : rows) h += r.height;
    return h;
}

int FlowContainer::row_count() const { return int(rows(layout_children(), size().x).size()); }

glm::vec2 FlowContainer::minimum_size() const {
    const std::vector<Control*> kids = layout_children();
    float widest = 0.0f;
    for (const Control* c : kids) widest = std::max(widest, c->combined_minimum_size().x);
    // Before the first layout the width is unknown: the widest child is the narrowest it can be.
    const float width = std::max(size().x, widest);
    // The width reported is the widest child, not the current width, so the container can still be
    // made narrower.
    return {widest, rows_height(rows(kids, width), v_separation())};
}

float FlowContainer::height_for_width(float width) const {
    return rows_height(rows(layout_children(), width), v_separation());
}

void FlowContainer::size_changed() {
    Container::size_changed();
    // Height is left out because row breaks depend on width alone.
    if (size().x != laid_out_width_) {
        laid_out_width_ = size().x;
        update_minimum_size();
    }
}

void FlowContainer::sort_children() {
    const std::vector<Control*> kids = layout_children();
    const float sep = h_separation();
    float y = 0.0f;
    for (const Row& row : rows(kids, size().x)) {
        // Negative when a lone child is wider than the container, hence the clamp.
        const float spare = std::max(size().x - row.width, 0.0f);
        float ratio_total = 0.0f;
        for (size_t i = row.first; i < row.first + row.count; ++i)
            if (kids[i]->h_size_flags() & SizeFlags::expand) ratio_total += kids[i]->stretch_ratio();
        float x = 0.0f;
        // Expanding children use up the spare room, so alignment counts only in rows without them.
        if (ratio_total <= 0.0f) {
            if (alignment_ == ContainerAlignment::center) x = std::floor(spare * 0.5f);
            if (alignment_ == ContainerAlignment::end) x = spare;
        }
        std::vector<float> widths;
        for (size_t i = row.first; i < row.first + row.count; ++i) {
            const Control* c = kids[i];
            float w = c->combined_minimum_size().x;
            // With 60 spare and ratios 1 and 2, the children gain 20 and 40 over their least
            // widths.
            if (ratio_total > 0.0f && (c->h_size_flags() & SizeFlags::expand)) w += spare * c->stretch_ratio() / ratio_total;
            widths.push_back(w);
        }
        const std::vector<Span> spans = whole_pixel_spans(widths, sep, x);
        for (size_t i = 0; i < row.count; ++i)
            fit_child_in_rect(kids[row.first + i], {spans[i].begin, y, spans[i].length, row.height});
        y += row.height + v_separation();
    }
}

}  // namespace olg
