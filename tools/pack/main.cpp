// olgrima-pack --in=DIR --out=DIR --v=VERSION --eng=ENGINE --key=PRIVATE.pem [--file=NAME.pck]
#include <cstdio>
#include <string>
#include <string_view>

#include "pack_builder.h"

int main(int argc, char** argv) {
    olg::tools::PackSpec spec;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // Matches one prefix and stores what follows it, so --v=1.2 sets version to 1.2. A
        // repeated argument overwrites the earlier value.
        const auto take = [&](std::string_view prefix, std::string& out) {
            if (!a.starts_with(prefix)) return false;
            out = std::string(a.substr(prefix.size()));
            return true;
        };
        if (!(take("--in=", spec.in_dir) || take("--out=", spec.out_dir) || take("--v=", spec.version) ||
              take("--eng=", spec.engine) || take("--key=", spec.private_key) || take("--file=", spec.file_name))) {
            std::fprintf(stderr, "olgrima-pack: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    // Only --file may be left out; --v= with nothing after it counts as missing too. Usage errors
    // exit with 2, a failed build with 1.
    if (spec.in_dir.empty() || spec.out_dir.empty() || spec.version.empty() || spec.engine.empty() ||
        spec.private_key.empty()) {
        std::fprintf(stderr, "usage: olgrima-pack --in=DIR --out=DIR --v=VERSION --eng=ENGINE --key=PRIVATE.pem [--file=NAME]\n");
        return 2;
    }
    std::string error;
    const auto manifest = olg::tools::build_pack(spec, error);
    if (!manifest) {
        std::fprintf(stderr, "olgrima-pack: %s\n", error.c_str());
        return 1;
    }
    // On success standard output carries just the manifest, on one line, while messages go to
    // stderr.
    std::printf("%s\n", manifest->dump().c_str());
    return 0;
}
