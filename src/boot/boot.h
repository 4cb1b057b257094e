// Boot: the start-up scene. It shows the title and a hidden progress bar, chooses the server,
// reads the built-in version, runs the content-pack update (unless "--nopck"), leaves the values
// for the main node on the tree's root ("server", "built", "reinstall") and hands over.
#pragma once

#include <functional>

#include "engine/core/node.h"
#include "engine/core/task.h"

namespace olg {
class Label;
class ProgressBar;
}  // namespace olg

namespace olg::game {

class Boot : public Node {
public:
    // Called after the frame in which the update ended, with the boot scene already gone.
    using Next = std::function<void(Node* root)>;
    explicit Boot(Next next);

    static constexpr const char* BACKGROUND = "#1e140d";
    static constexpr const char* TITLE_COLOR = "#f2e6c8";

protected:
    void ready() override;

private:
    Task<void> start();

    Next next_;
    Weak<Label> title_;
    Weak<ProgressBar> bar_;
};

}  // namespace olg::game
