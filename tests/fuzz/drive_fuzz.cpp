// libFuzzer target: any bytes as the input driver's command file, read in two parts as a harness
// appends them, with the frames run until the commands' own waits (drags, holds) have passed.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/scene_tree.h"
#include "game/drive.h"

namespace {

struct NullHost : olg::game::DriveHost {
    void inject(const olg::InputEvent&) override {}
    void resize(int, int) override {}
    void shot_after_next_frame(const std::string&, std::function<void(bool)> done) override { done(true); }
    void quit() override {}
    std::string control_path_at(glm::vec2) override { return "/root/Main/Ui"; }
};

// One command file for the whole run, removed when the fuzzer exits.
struct CommandFile {
    std::string path;
    CommandFile() {
        char name[] = "/tmp/olg-drive-fuzz-XXXXXX";
        const int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        path = name;
    }
    ~CommandFile() { std::remove(path.c_str()); }
};

const std::string& command_file() {
    static const CommandFile file;
    return file.path;
}

void write(const std::string& path, const uint8_t* data, size_t size, std::ios::openmode mode) {
    std::ofstream out(path, std::ios::binary | mode);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = command_file();
    NullHost host;
    olg::SceneTree tree;
    tree.root()->make_child<olg::game::Drive>(path, &host);
    const size_t half = size / 2;
    write(path, data, half, std::ios::trunc);
    tree.frame(0.016);
    write(path, data + half, size - half, std::ios::app);
    for (int i = 0; i < 12; ++i) tree.frame(0.25);
    return 0;
}
