// Makes a pipeline from any "ZtISPConfig.xml" and sends frames through it.
#include <random>
#include <string_view>

#include "harness.h"
#include "host/camera_file.h"
#include "host/home.h"
#include "host/parameter_files.h"
#include "host/scene.h"

extern "C" size_t LLVMFuzzerMutate(uint8_t* data, size_t size, size_t maxSize);

namespace pixtune::fuzz {
namespace {

using tinyxml2::XMLElement;
using Random = std::minstd_rand;

// The handle, the shading gains and the frames share this size and have to agree on it.
constexpr uint32_t kWidth = 40;
constexpr uint32_t kHeight = 24;

// Returns a copy, so a temporary array may be passed; an empty one would divide by zero.
template <class Values>
auto AnyOf(Random& random, const Values& values) {
    return std::data(values)[random() % std::size(values)];
}

// Lists the root and then its descendants level by level, each parent before its children. The
// list grows while it is being read, hence the index: push_back may invalidate iterators.
std::vector<XMLElement*> Descendants(XMLElement& root) {
    std::vector<XMLElement*> all = {&root};
    for (size_t i = 0; i < all.size(); ++i) {
        for (XMLElement* child = all[i]->FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement())
            all.push_back(child);
    }
    return all;
}

// A few stages with their categories, and none of the text that the library does not read.
void StartAfresh(Random& random, tinyxml2::XMLDocument& tree) {
    constexpr const char* kStages[] = {
        "SpatialDenoise", "CCM", "CLUT", "SixAxis",        "CFA",          "Sharpen",
        "Contrast",       "LUT", "DDS",  "PurpleFringing", "SuperBinning", "LSC"};
    std::vector<std::string> stages(1 + random() % 3);
    for (std::string& stage : stages) stage = AnyOf(random, kStages);
    host::CameraFile file(stages);
    file.Set("CLUT", "Method", "0").Set("SixAxis", "Method", "0");
    tree.Parse(file.Text().c_str());

    const auto isNeeded = [&](const XMLElement& element) {
        const std::string_view tag = element.Name();
        if (tag != "Category") {
            return tag != "Description" && tag != "DisplayName" && tag != "Visibility" &&
                   tag != "AccessMode";
        }
        // Goes by prefix, so the stage LUT does not keep the category CLUT. A Category without a
        // Name would give a null pointer here, so this belongs on a freshly built tree, not on
        // mutated input.
        const std::string_view name = element.Attribute("Name");
        return name == "Pipeline" ||
               std::any_of(stages.begin(), stages.end(),
                           [&](const std::string& stage) { return name.starts_with(stage); });
    };
    const std::vector<XMLElement*> all = Descendants(*tree.RootElement());
    // Backwards, so that children come before parents: DeleteNode frees the whole subtree, and
    // going forwards would visit elements already freed.
    std::for_each(all.rbegin(), all.rend(), [&](XMLElement* element) {
        if (element->Attribute("Name", "ThreadNum") != nullptr) {
            element->FirstChildElement("CurValue")->SetText(AnyOf(random, std::array{1, 2}));
        }
        if (!isNeeded(*element)) tree.DeleteNode(element);
    });
}

std::string AnyText(Random& random) {
    constexpr const char* kTexts[] = {
        "",     "-1",  "65536", "2147483647", "-2147483648", "0xFFFFFFFF",       "nan", "inf",
        "1e38", "0.5", "True",  "LUT.bin",    "CLUT.bin",    "NoiseProfile.bin", "."};
    if (random() % 2 == 0) return AnyOf(random, kTexts);
    // With their terminator, lengths 63 and 1023 just fit into 64 and 1024 bytes; one character
    // more no longer does.
    return random() % 8 == 0 ? std::string(AnyOf(random, std::array{63, 64, 1023, 1024}), '7')
                             : std::to_string(random() % 24);
}

// Draws two elements, which may be the same one, and makes a single change; three of the eight
// cases set a text.
void MutateElement(Random& random, tinyxml2::XMLDocument& tree) {
    constexpr const char* kTags[] = {"Integer",    "Boolean",     "Float",
                                     "String",     "Enumeration", "IntegerArray",
                                     "FloatArray", "Value",       "FileName"};
    constexpr uint32_t kKeyBases[] = {0x03010000, 0x03020000, 0x03050000, 0x03060000};
    const std::vector<XMLElement*> all = Descendants(*tree.RootElement());
    XMLElement& element = *AnyOf(random, all);
    const XMLElement& other = *AnyOf(random, all);
    switch (random() % 8) {
        case 0: tree.DeleteNode(&element); break;
        case 1: element.SetName(AnyOf(random, kTags)); break;
        case 2:
            // The name is copied first: when both elements are the same one, setting the attribute
            // frees the string that is being read.
            element.SetAttribute("Name", other.Attribute("Name")
                                             ? std::string(other.Attribute("Name")).c_str()
                                             : AnyText(random).c_str());
            break;
        // The clone is complete before it is inserted, so even an ancestor can go in next to its
        // own descendant. The root's parent is the document.
        case 3: element.Parent()->InsertAfterChild(&element, other.DeepClone(&tree)); break;
        case 4: {
            XMLElement* const index = tree.NewElement("AlgorithmIndex");
            // For example 0x03020000 + 3 * 0x100 + 5 = 0x03020305, written as decimal text.
            index->SetText(AnyOf(random, kKeyBases) +
                           static_cast<uint32_t>(random() % 6 * 0x100 + random() % 7));
            element.InsertFirstChild(index);
            break;
        }
        default: element.SetText(AnyText(random).c_str()); break;
    }
}

// Supplies contents for the names that a configuration may give, since only the XML is fuzzed
// here.
void WriteParameterFiles() {
    host::WriteFile("NoiseProfile.bin", host::NoiseProfile(ZT_ISP_PIXEL_BAYER_RG8));
    host::WriteFile("LSCCalib.bin", host::ShadingGains(ZT_ISP_PIXEL_BAYER_RG8, kWidth, kHeight));
    host::WriteFile("LUT.bin", host::ToneTable(ZT_ISP_PIXEL_MONO8));
    host::WriteFile("NoiseCurve.bin", host::NoiseCurve(8));
    host::WriteFile("GammaCurve.bin", host::GammaCurve(8));
    host::WriteFile("CLUT.bin", host::ColorTable(17));
}

}  // namespace
}  // namespace pixtune::fuzz

using namespace pixtune;

// Changed bytes mostly just break the XML, so three mutations in four change an element instead.
extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize,
                                          unsigned seed) {
    fuzz::Random random(seed);
    if (random() % 4 == 0) return LLVMFuzzerMutate(data, size, maxSize);
    tinyxml2::XMLDocument tree;
    tree.Parse(reinterpret_cast<const char*>(data), size);
    // Text that does not parse leaves no root, and MutateElement needs one.
    if (tree.RootElement() == nullptr || random() % 32 == 0) fuzz::StartAfresh(random, tree);
    fuzz::MutateElement(random, tree);

    tinyxml2::XMLPrinter printer(nullptr, /*compact=*/true);
    tree.Print(&printer);
    // Copies at most maxSize bytes and returns their number; a longer text loses its end.
    return std::string_view(printer.CStr()).copy(reinterpret_cast<char*>(data), maxSize);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process, before the first configuration is installed.
    [[maybe_unused]] static const bool prepared =
        (fuzz::EnterHome(), fuzz::WriteParameterFiles(), true);
    // The serial has to match the part after the semicolon in the name given to
    // ZT_ISP_CreateHandle.
    host::CameraFile::InstallText("SN1", std::string(data, data + size));

    const ZT_ISP_IMAGE_INFO info{fuzz::kWidth, fuzz::kHeight};
    void* handle = nullptr;
    if (ZT_ISP_CreateHandle(&handle, "Model;SN1", ZT_ISP_TYPE_PIPELINE, &info) != ZT_ISP_OK) {
        return 0;
    }
    // The five formats go through the same handle, so state left by one frame meets the next
    // format.
    for (const uint32_t pixelType : {ZT_ISP_PIXEL_BAYER_RG8, ZT_ISP_PIXEL_BAYER_GB12,
                                     ZT_ISP_PIXEL_MONO8, ZT_ISP_PIXEL_RGB8, ZT_ISP_PIXEL_BGR16}) {
        const host::Frame frame = host::Scene(pixelType, info.nWidth, info.nHeight);
        // Eight bytes a pixel are enough for four 16-bit samples, 7680 bytes in all.
        host::Bytes room(size_t{8} * info.nWidth * info.nHeight);
        fuzz::ProcessImage(handle, host::ImageParam(frame, room));
    }
    ZT_ISP_DestroyHandle(handle);
    return 0;
}
