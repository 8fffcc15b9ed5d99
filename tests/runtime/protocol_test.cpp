// The configuration and process calls, through a library of two keys and two process types.
#include <gtest/gtest.h>

#include "runtime/config.h"
#include "runtime/process.h"
#include "support/pool.h"
#include "support/processors.h"
#include "support/status.h"

namespace pixtune {
namespace {

struct Settings {
    int32_t radius;
    int32_t gated;
};
struct Context : InstanceBase, Settings {};

constexpr uint32_t kRadius = 0x11;
constexpr uint32_t kGated = 0x12;
// The columns are key, minimum, maximum, default, gate bits and field: the radius runs from 1 to
// 21 and starts at 3. The gated key needs bit 0b10 in nModuEnable.
constexpr Key<Context> kKeyRows[] = {
    {kRadius, 1, 21, 3, 0b01, &Context::radius},
    {kGated, 0, 9, 7, 0b10, &Context::gated},
};
constexpr KeyTable<Context> kKeys(kKeyRows);
constexpr ConfigHandlers<Context> kHandlers{
    .setKey = [](Context& c, const KRAISP_CONFIG_PARAM& param) { return kKeys.Set(c, param); },
    .setKeyList = [](Context& c,
                     const KRAISP_CONFIG_PARAM_LIST& list) { return kKeys.Set(c, list); },
    .setDefaults = [](Context& c) { kKeys.Reset(c); },
};

// Widening before the multiplication keeps the product from overflowing 32 bits. Input and output
// differ in size, 4 and 8 bytes, so the size check can tell one record from the other.
Status Scale(Context& context, const int32_t& in, int64_t& out) {
    out = int64_t{in} * context.radius;
    return kOk;
}

constexpr ProcessRoute<Context> kRoutes[] = {{1, 0b01, Typed<Scale>}, {2, 0b10, Typed<Scale>}};

// Holds a context in which only gate bit 0b01 is set: the radius key and process type 1 are open,
// while the gated key and type 2 exist but are shut.
class Protocol : public testing::Test {
protected:
    Protocol() {
        context.nModuEnable = 0b01;
        kKeys.Reset(context);
    }

    template <class Record>
    Status Configure(uint32_t type, const Record& record) {
        return RouteConfig(kHandlers, &context, type, &record, sizeof(record));
    }

    Context context{};
};

TEST_F(Protocol, KeysAreCheckedForGateThenRange) {
    EXPECT_EQ(Configure(1, KRAISP_CONFIG_PARAM{0x13, 1}), kErrKey);
    // 99 is also above the maximum of 9, so kErrKey shows that the gate is tested before the
    // range, with the same status as for an unknown key.
    EXPECT_EQ(Configure(1, KRAISP_CONFIG_PARAM{kGated, 99}), kErrKey);
    EXPECT_EQ(Configure(1, KRAISP_CONFIG_PARAM{kRadius, 0}), kErrRange);
    EXPECT_EQ(Configure(1, KRAISP_CONFIG_PARAM{kRadius, 22}), kErrRange);
    EXPECT_EQ(Configure(1, KRAISP_CONFIG_PARAM{kRadius, 21}), kOk);
    EXPECT_EQ(context.radius, 21);
    EXPECT_EQ(RouteConfig(kHandlers, &context, 3, nullptr, 0), kOk);
    EXPECT_EQ(context.radius, 3);
}

TEST_F(Protocol, AListIsStoredWholeOrNotAtAll) {
    // The third entry is shut off by its gate, so the two valid ones before it must not be stored
    // either and the radius stays 3.
    KRAISP_CONFIG_PARAM_LIST list{3, {{kRadius, 5}, {kRadius, 6}, {kGated, 1}}};
    EXPECT_EQ(Configure(2, list), kErrKey);
    EXPECT_EQ(kKeys.Get(context, list), kErrKey);
    EXPECT_EQ(context.radius, 3);
    list.nCount = 2;
    EXPECT_EQ(Configure(2, list), kOk);
    EXPECT_EQ(kKeys.Get(context, list), kOk);
    // The later of two entries for one key wins, so the radius is 6, and Get writes that over the
    // 5 that the first entry held.
    EXPECT_EQ(list.stParams[0].nValue, 6);
    for (const int32_t count : {0, 257}) {
        list.nCount = count;
        EXPECT_EQ(Configure(2, list), kErrKeyCount);
    }
}

TEST_F(Protocol, ConfigurationChecksTypeThenRecordThenSize) {
    // Each call puts right the fault reported by the one before: first the null context, then the
    // unknown type 5, then the missing record. Type 4 works without a record.
    EXPECT_EQ(RouteConfig<Context>(kHandlers, nullptr, 5, nullptr, 0), kErrNullPointer);
    EXPECT_EQ(RouteConfig(kHandlers, &context, 5, nullptr, 0), kErrConfigType);
    EXPECT_EQ(RouteConfig(kHandlers, &context, 1, nullptr, 0), kErrNullPointer);
    EXPECT_EQ(RouteConfig(kHandlers, &context, 4, nullptr, 0), kOk);
    EXPECT_EQ(Configure(1, int32_t{0}), kErrConfigSize);
    EXPECT_EQ(Configure(8, std::array<char, 88>{}), kOk);
    EXPECT_EQ(Configure(8, std::array<char, 80>{}), kErrConfigSize);
}

TEST_F(Protocol, TheProcessorMaskIsKeptOnlyWhenThePoolTakesIt) {
    // Without a pool the mask is refused, and the context must not keep a value that was never
    // applied.
    EXPECT_EQ(Configure(7, KRAISP_CPU_MASK_PARAM{1}), kErrCpuMask);
    EXPECT_EQ(context.nCpuMask, 0U);
    const test::KeepProcessors processors;
    const test::Pool pool(2);
    context.pThreadPool = pool.Handle();
    EXPECT_EQ(Configure(7, KRAISP_CPU_MASK_PARAM{1}), kOk);
    EXPECT_EQ(context.nCpuMask, 1U);
}

TEST_F(Protocol, ProcessChecksTypeThenGateThenRecords) {
    const int32_t in = 5;
    int64_t out = 0;
    const auto process = [&](uint32_t type, const ProcessRecords& records) {
        return RouteProcess(kRoutes, kErrNotEnabled, &context, type, records);
    };
    EXPECT_EQ(process(3, {}), kErrProcessType);
    EXPECT_EQ(process(2, {}), kErrNotEnabled);
    // The input size of 1 is wrong too, so the null output is found before any size is compared.
    EXPECT_EQ(process(1, {&in, 1, nullptr, 8}), kErrNullPointer);
    EXPECT_EQ(process(1, {&in, 4, &out, 4}), kErrProcessSize);
    EXPECT_EQ(process(1, {&in, 4, &out, 8}), kOk);
    // The radius still has its default of 3, and 5 * 3 = 15.
    EXPECT_EQ(out, 15);
}

}  // namespace
}  // namespace pixtune
