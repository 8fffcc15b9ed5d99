// The main function of the front end's tests: it gives each test a home of its own.
#include <gmock/gmock.h>

#include <optional>

#include "host/home.h"

namespace {

class FreshHomes : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo& /*test*/) override { home_.emplace(); }
    void OnTestEnd(const testing::TestInfo& /*test*/) override { home_.reset(); }

    std::optional<pixtune::host::TemporaryHome> home_;
};

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleMock(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new FreshHomes);
    return RUN_ALL_TESTS();
}
