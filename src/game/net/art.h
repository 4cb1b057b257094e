// Art: server picture paths (item pictures, technique icons, stack pictures) → textures.
// Every texture stays in memory for the run and every downloaded file on disk for good, so a
// picture is downloaded once per installation. A failure is remembered for the run.
// A load is Art's own task: callers asking for one path at once share it, and a caller freed
// mid-load only stops waiting.
//
//   std::shared_ptr<CanvasTexture> t = co_await main->art->tex(item.pic);
//   if (t) cell->set_picture(t);      // else keep the placeholder
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/core/shared_loads.h"
#include "engine/core/task.h"
#include "engine/ui/canvas_texture.h"

namespace olg::game {

class Api;

class Art : public Node {
public:
    explicit Art(Api* api);

    Task<std::shared_ptr<CanvasTexture>> tex(std::string path);

    // Pictures decoded larger than this a side are refused.
    static constexpr int MAX_SIDE = 2048;
    // A picture file longer than this is refused before it is decoded.
    static constexpr size_t MAX_BYTES = 8u * 1024 * 1024;

private:
    Task<std::shared_ptr<CanvasTexture>> load(std::string path);  // remembers what read() gave
    Task<std::shared_ptr<CanvasTexture>> read(std::string path);  // the disk, else the server

    Weak<Api> api_;
    std::map<std::string, std::shared_ptr<CanvasTexture>> memory_;
    SharedLoads<std::shared_ptr<CanvasTexture>> loads_;
};

}  // namespace olg::game
