// The process call that the libraries share: from a type and two untyped records to a handler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/status.h"

namespace pixtune {

struct ProcessRecords {
    const void* in;
    uint64_t inSize;
    void* out;
    uint64_t outSize;
};

// Calls a handler after checking that its records are there and of exactly its sizes.
template <class Context, class In, class Out>
Status CallHandler(Status (*handler)(Context&, const In&, Out&), Context& context,
                   const ProcessRecords& records) {
    if (records.in == nullptr || records.out == nullptr) return kErrNullPointer;
    if (records.inSize != sizeof(In) || records.outSize != sizeof(Out)) return kErrProcessSize;
    return handler(context, *static_cast<const In*>(records.in), *static_cast<Out*>(records.out));
}

// The same for a handler that has no out record.
template <class Context, class In>
Status CallHandler(Status (*handler)(Context&, const In&), Context& context,
                   const ProcessRecords& records) {
    if (records.in == nullptr) return kErrNullPointer;
    if (records.inSize != sizeof(In)) return kErrProcessSize;
    return handler(context, *static_cast<const In*>(records.in));
}

// A typed handler as a route holds it: {kProcessSharpen, kEnableSharpen, Typed<SharpenHandler>}.
template <auto Handler, class Context>
Status Typed(Context& context, const ProcessRecords& records) {
    return CallHandler(Handler, context, records);
}

template <class Context>
struct ProcessRoute {
    uint32_t type;
    uint32_t gate;  // the type is served by instances that enable any of these bits
    Status (*handler)(Context&, const ProcessRecords&);
};

// The body of every library's Process. The libraries differ in what a closed gate answers.
template <class Context, size_t N>
Status RouteProcess(const ProcessRoute<Context> (&routes)[N], Status whenDisabled, Context* context,
                    uint32_t type, const ProcessRecords& records) {
    if (context == nullptr) return kErrNullPointer;
    for (const ProcessRoute<Context>& route : routes) {
        if (route.type != type) continue;
        return context->Enables(route.gate) ? route.handler(*context, records) : whenDisabled;
    }
    return kErrProcessType;
}

}  // namespace pixtune
