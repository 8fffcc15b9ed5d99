// The keys, and the calls that set and query an instance.
#include "context.h"
#include "profile/layout.h"

namespace pixtune {
namespace denoise {
namespace {

using Context = DenoiseContext;

// Short names for the gates, so that each row of the table fits its columns.
constexpr uint32_t kBayer = kEnableBayerDenoise;
constexpr uint32_t kMonoRgb = kEnableMonoRgbDenoise;

// Index, lowest, highest, default, gate, field.
constexpr Key<Context> kKeyRows[] = {
    {kKeyBayerNoiseThreshold, 0, 4095, 3584, kEnableBayerEstimation, &Context::BayerNoiseThreshold},
    {kKeyBayerDenoiseStrength, 0, 128, 128, kBayer, &Context::BayerDenoiseStrength},
    {kKeyBayerSharpenStrength, 0, 32, 0, kBayer, &Context::BayerSharpenStrength},
    {kKeyBayerNoiseCorrect, 0, 12800, 128, kBayer, &Context::BayerNoiseCorrect},
    {kKeyRGBNoiseCorrectLumSD, 0, 10000, 100, kMonoRgb, &Context::RGBNoiseCorrectLumSD},
    {kKeyRGBNoiseCorrectChromSD, 0, 10000, 100, kMonoRgb, &Context::RGBNoiseCorrectChromSD},
    {kKeyRGBStrengthLumSD, 0, 100, 100, kMonoRgb, &Context::RGBStrengthLumSD},
    {kKeyRGBStrengthChromSD, 0, 100, 100, kMonoRgb, &Context::RGBStrengthChromSD},
    {kKeyRGBStrengthSharpenSD, 1, 1000, 100, kMonoRgb, &Context::RGBStrengthSharpenSD},
    {kKeyRGBTwoStageSD, 0, 1, 1, kMonoRgb, &Context::RGBTwoStageSD},
    {kKeyRGBNoiseCorrectLumBF, 0, 12800, 128, kMonoRgb, &Context::RGBNoiseCorrectLumBF},
    {kKeyRGBNoiseCorrectChromBF, 0, 12800, 128, kMonoRgb, &Context::RGBNoiseCorrectChromBF},
    {kKeyRGBStrengthLumBF, 0, 128, 128, kMonoRgb, &Context::RGBStrengthLumBF},
    {kKeyRGBStrengthChromBF, 0, 128, 128, kMonoRgb, &Context::RGBStrengthChromBF},
    {kKeyRGBColorSpace, kColorSpaceYcbcr, kColorSpaceOpponent, kColorSpaceOpponent,
     kEnableMonoRgbEstimation | kMonoRgb, &Context::RGBColorSpace},
    {kKeyDenoiseMethod, kMethodSwdct, kMethodBf, kMethodBf, kBayer | kMonoRgb,
     &Context::DenoiseMethod},
};
// Setting, reading and resetting keys all go through this one table, so a row added above serves
// all three.
constexpr KeyTable<Context> kKeys(kKeyRows);

// One template handles both a single key and a list of keys. The record's type decides which form
// of Set is called.
template <class Record>
Status SetKeys(Context& context, const Record& record) {
    return kKeys.Set(context, record);
}

// Clears the flags of both estimations and leaves the keys and all other settings alone.
void StopEstimations(Context& context) {
    context.bMonoRgbEstInit = false;
    context.bBayerEstInit = false;
}

// SetKeys is named twice without a type: the type of each handler selects the instance for its
// record.
constexpr ConfigHandlers<Context> kConfigHandlers{
    .setKey = SetKeys,
    .setKeyList = SetKeys,
    .setDefaults = SetDefaults,
    .clearRunState = StopEstimations,
};

template <class Record>
Status GetKeys(const Context& context, Record& record) {
    return kKeys.Get(context, record);
}

// The values follow the order of the record's fields. If fields are added or moved there, this
// list must change with them, since a swap of two numbers of the same type would still compile.
Status GetCreateParam(const Context& context, KRAISP_DENOISE_CREATE_PARAM& param) {
    param = {context.nWidth, context.nHeight, context.nModuEnable, context.nThreadNum,
             context.pThreadPool};
    return kOk;
}

Status GetCpuMask(const Context& context, KRAISP_CPU_MASK_PARAM& param) {
    param.nCpuMask = context.nCpuMask;
    return kOk;
}

// The record carries input as well as output: the caller fills in enDataType and gets the sizes
// back. They depend on that type and not on the instance.
Status GetProfileSize(const Context& /*context*/, KRAISP_DENOISE_PROFILE_SIZE& sizes) {
    const ProfileLayout* layout = FindProfileLayout(sizes.enDataType);
    // Returns before anything is written, so the sizes keep their old contents when the type has
    // no layout.
    if (layout == nullptr) return kErrDataType;
    sizes.nCurveBlockASize = layout->curveBlockA.bytes;
    sizes.nCurveBlockBSize = layout->curveBlockB.bytes;
    sizes.nNoiseLevelTableSize = layout->noiseLevels.bytes;
    sizes.nCurveLenTableSize = layout->curveLengths.bytes;
    sizes.nGainTableSize = layout->gains.bytes;
    sizes.nParamSetTableSize = layout->paramSets.bytes;
    sizes.nTotalSize = layout->Bytes();
    return kOk;
}

// The USB profile has a single fixed layout, so there is no data type to look up and the query
// itself cannot fail.
Status GetUsbProfileSize(const Context& /*context*/, KRAISP_DENOISE_USB_PROFILE_SIZE& sizes) {
    sizes.nGainPairSize = kUsbLayout.gainPair.bytes;
    sizes.nFirstCurveSize = kUsbLayout.firstCurve.bytes;
    sizes.nSecondCurveSize = kUsbLayout.secondCurve.bytes;
    sizes.nTotalSize = kUsbLayout.Bytes();
    return kOk;
}

Status GetVersion(void* record, uint64_t size) {
    // The record must pass this check before the cast, since until then it is only an untyped
    // pointer with a size from the caller.
    PIXTUNE_TRY(CheckConfigRecord<VersionParam>(record, size));
    static_cast<VersionParam*>(record)->nVersion = kLibraryVersion;
    return kOk;
}

Status RouteQuery(const Context* context, int32_t type, void* record, uint64_t size) {
    // The version does not depend on an instance, so it is answered before the null check and can
    // be asked for without a handle.
    if (type == kQueryVersion) return GetVersion(record, size);
    // Comes before the type is looked at, so a null handle or record with an unknown type gives
    // kErrNullPointer and not kErrConfigType.
    if (context == nullptr || record == nullptr) return kErrNullPointer;
    // Record is deduced from the query's second parameter, so the size check and the cast use the
    // same type as the function that fills it. A new query needs a function of this form and a
    // case below.
    const auto withRecord = [&]<class Record>(Status (*query)(const Context&, Record&)) {
        PIXTUNE_TRY(CheckConfigRecord<Record>(record, size));
        return query(*context, *static_cast<Record*>(record));
    };
    switch (type) {
        // GetKeys is a template, so its record type is spelled out here for the lambda to deduce
        // it.
        case kQueryKey: return withRecord(GetKeys<KRAISP_CONFIG_PARAM>);
        case kQueryKeyList: return withRecord(GetKeys<KRAISP_CONFIG_PARAM_LIST>);
        case kQueryCreateParam: return withRecord(GetCreateParam);
        case kQueryCpuMask: return withRecord(GetCpuMask);
        case kQueryProfileSize: return withRecord(GetProfileSize);
        case kQueryUsbProfileSize: return withRecord(GetUsbProfileSize);
        default: return kErrConfigType;
    }
}

}  // namespace

// Also the setDefaults handler above, so a reset by either way takes its values from the key
// table.
void SetDefaults(DenoiseContext& context) {
    kKeys.Reset(context);
}

}  // namespace denoise

// Checks nothing itself: handle, type, record and size go to RouteConfig as they came, along with
// the handlers for this kind of instance.
Status KRAISP_DENOISE_SetConfig(DenoiseContext* handle, uint32_t type, const void* record,
                                uint64_t size) {
    return RouteConfig(denoise::kConfigHandlers, handle, type, record, size);
}

// The handle is const because no query changes the instance. It may be null for kQueryVersion.
Status KRAISP_DENOISE_GetConfig(const DenoiseContext* handle, int32_t type, void* record,
                                uint64_t size) {
    return denoise::RouteQuery(handle, type, record, size);
}

}  // namespace pixtune
