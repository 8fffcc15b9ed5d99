/*
 * Checks a host's image record before a library call, describes its two buffers for that call, and
 * afterwards writes the result's format and size back into the record. CheckPointers must pass
 * before anything else runs, because every other step reads through param_. The record is shared
 * with the caller, so what Finish or a failed CheckDestination writes there is what the caller
 * reads.
 */
#include "Tunecore/ImageCall.h"

#include "Tools/PixelFormat.h"

namespace pixtune {

Status ImageCall::CheckBuffers() const {
    PIXTUNE_TRY(CheckPointers());
    PIXTUNE_TRY(CheckSource());
    return CheckDestination(param_->enSrcPixelType);
}

Status ImageCall::CheckPointers() const {
    if (param_ == nullptr) return log_.Fail(kApiErrArgument, wording_.nullRecord);
    if (param_->pSrcBuf == nullptr || param_->pDstBuf == nullptr) {
        return log_.Fail(kApiErrArgument, wording_.nullBuffer);
    }
    return kOk;
}

Status ImageCall::CheckSource() const {
    uint32_t need = 0;
    PIXTUNE_TRY(
        NarrowSize(GetPixelSize(param_->enSrcPixelType, param_->nWidth, param_->nHeight), &need));
    if (param_->nSrcBufLen >= need) return kOk;
    return FailSize(wording_.shortSource, param_->enSrcPixelType, param_->nSrcBufLen, need);
}

Status ImageCall::CheckDestination(uint32_t dstPixelType) const {
    uint32_t need = 0;
    PIXTUNE_TRY(NarrowSize(GetPixelSize(dstPixelType, param_->nWidth, param_->nHeight), &need));
    if (param_->nDstBufSize >= need) return kOk;
    // The need goes into the record before the failure is returned: with 80 bytes given and 100
    // needed, nDstBufLen comes back as 100.
    param_->nDstBufLen = need;
    return FailSize(wording_.shortDestination, dstPixelType, param_->nDstBufSize, need);
}

Status ImageCall::Describe(ImagePair& images, uint32_t dstPixelType) const {
    KRAISP_DATA_TYPE srcType{};
    KRAISP_DATA_TYPE dstType{};
    // Only an unknown source format is logged here; an unknown destination format just returns its
    // status. In both cases `images` stays as it was.
    if (const Status status = GetPixelType(param_->enSrcPixelType, &srcType); status != kOk) {
        return log_.Fail(status, wording_.badPixelType, param_->enSrcPixelType);
    }
    PIXTUNE_TRY(GetPixelType(dstPixelType, &dstType));
    images = {DenseImage(srcType, Size(), param_->pSrcBuf),
              DenseImage(dstType, Size(), param_->pDstBuf)};
    return kOk;
}

Status ImageCall::Finish(uint32_t dstPixelType, KRAISP_SIZE dstSize) const {
    param_->nDstWidth = dstSize.nWidth;
    param_->nDstHeight = dstSize.nHeight;
    param_->enDstPixelType = dstPixelType;
    param_->nDstBufLen =
        static_cast<uint32_t>(GetPixelSize(dstPixelType, dstSize.nWidth, dstSize.nHeight));
    return kOk;
}

// The empty text fills the run of blanks that the messages hold ("%65s").
Status ImageCall::FailSize(const Message& message, uint32_t pixelType, uint32_t given,
                           uint32_t need) const {
    // The status goes in twice: as the result, and as the last argument for the message to print.
    return log_.Fail(kApiErrBufferSize, message, "", pixelType, given, need, kApiErrBufferSize);
}

}  // namespace pixtune
