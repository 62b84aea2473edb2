// The mail tests run inside mail-servers.sh, which starts the servers and says where they are;
// their test authority is trusted for the run.
#include "mail_test_support.h"

#include <cstdio>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    for (const char* name : tessaly::mail_test::kServerVariables) {
        if (tessaly::mail_test::Variable(name).empty()) {
            std::fprintf(stderr, "%s is not set: run the tests through mail-servers.sh\n", name);
            return 1;
        }
    }
    const tessaly::mail_test::TrustedTestAuthority authority;
    if (!authority.Trusted()) {
        std::fprintf(stderr, "The test certificate authority cannot be made trusted\n");
        return 1;
    }
    return RUN_ALL_TESTS();
}
