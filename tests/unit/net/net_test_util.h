// Helpers shared by the network tests: pumping a client until something happens, and a
// self-signed certificate made with the openssl command.
#pragma once

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/scratch_dir.h"

namespace olg::test {

// Calls step() until done() holds; the time limit only guards against a hang.
template <typename Step, typename Done>
bool pump_until(Step step, Done done, const std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        step();
    }
    return true;
}

// A certificate and key for the given subjectAltName list, e.g. "IP:127.0.0.1,DNS:localhost".
struct TestCert {
    std::string cert_file;
    std::string key_file;
};

inline TestCert make_test_cert(const ScratchDir& dir, const std::string& name, const std::string& alt_names) {
    TestCert cert{dir.file(name + ".crt"), dir.file(name + ".key")};
    const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=olgrima-test -keyout '" +
                                cert.key_file + "' -out '" + cert.cert_file + "' -addext 'subjectAltName=" +
                                alt_names + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    return cert;
}

}  // namespace olg::test
