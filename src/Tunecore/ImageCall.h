// The steps that the image wrappers share, around their library call:
//
//     const ImageCall call(log_, kContrastWording, param);
//     PIXTUNE_TRY(call.CheckBuffers());
//     PIXTUNE_TRY(SetAlgoConfigParam());
//     ImagePair images;
//     PIXTUNE_TRY(call.Describe(images));
//     ... fill the library's records and run it ...
//     return call.Finish();
#pragma once

#include <Pixtune.h>

#include "Tools/Log.h"
#include "runtime/image.h"

namespace pixtune {

// What the steps say, each with the arguments it is offered. A step without a message is silent.
// Each module keeps its words in its own source file, whose name the log gives.
struct ImageWording {
    Message nullRecord;        // none
    Message nullBuffer;        // none
    Message shortSource;       // "", pixel type, nSrcBufLen, need, status
    Message shortDestination;  // "", pixel type, nDstBufSize, need, status
    Message badPixelType;      // pixel type
};

struct ImagePair {
    KRAISP_IMAGE src;
    KRAISP_IMAGE dst;
};

class ImageCall {
public:
    ImageCall(const Log& log, const ImageWording& wording, ZT_ISP_IMAGE_PARAM* param)
        : log_(log), wording_(wording), param_(param) {}

    // The pointers, then both sizes, for an output in the format of the input.
    Status CheckBuffers() const;

    // The same one by one. The first comes before any other step; the last reports the need of a
    // destination that is too small.
    Status CheckPointers() const;
    Status CheckSource() const;
    Status CheckDestination(uint32_t dstPixelType) const;

    // Both buffers as the libraries see them, at the size of the input.
    Status Describe(ImagePair& images) const { return Describe(images, param_->enSrcPixelType); }
    Status Describe(ImagePair& images, uint32_t dstPixelType) const;

    // Tells the host what was written: by default, an image like the input. Always kOk.
    Status Finish() const { return Finish(param_->enSrcPixelType, Size()); }
    Status Finish(uint32_t dstPixelType, KRAISP_SIZE dstSize) const;

    // A side beyond int32 comes out negative, and every library refuses that.
    [[nodiscard]] KRAISP_SIZE Size() const {
        return {static_cast<int32_t>(param_->nWidth), static_cast<int32_t>(param_->nHeight)};
    }

private:
    Status FailSize(const Message& message, uint32_t pixelType, uint32_t given,
                    uint32_t need) const;

    Log log_;
    ImageWording wording_;
    ZT_ISP_IMAGE_PARAM* param_;
};

}  // namespace pixtune
