// olgrima-walnut-theme THEME_FILE: finishes the premium theme file in place (WalnutTheme).
#include <cstdio>

#include "ui/premium/walnut_theme.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("walnut_theme: укажите файл темы\n", stdout);
        return 1;
    }
    return olg::ui::WalnutTheme::run(argv[1]);
}
