// A 3-D colour lookup table (CLUT), and trilinear interpolation in it.
#pragma once

#include <cstdint>

#include "rgb.h"

namespace pixtune::color {

constexpr int Cube(int side) {
    return side * side * side;
}

// The place of a node, or of a cell, in a cube of `side`^3.
constexpr int CubeIndex(int side, int red, int green, int blue) {
    return (red * side + green) * side + blue;
}

// Calls visit(Rgb<int>) for every place in a cube, in the order of CubeIndex.
template <class Visit>
void ForEachInCube(int side, Visit visit) {
    for (int red = 0; red < side; ++red) {
        for (int green = 0; green < side; ++green) {
            for (int blue = 0; blue < side; ++blue) visit(Rgb<int>{red, green, blue});
        }
    }
}

struct Clut {
    const int32_t* nodes;  // a plane of size^3 for each output channel
    int size;
    int scale;  // the node value of full scale

    [[nodiscard]] float Node(int channel, int index) const {
        return static_cast<float>(nodes[channel * Cube(size) + index]);
    }
    [[nodiscard]] float Node(int channel, int red, int green, int blue) const {
        return Node(channel, CubeIndex(size, red, green, blue));
    }
};

// The result for a colour in 0..1, with `factor` standing for full scale.
Rgb<float> COLOR_CLUTLookupFloat(const Clut& clut, const Rgb<float>& color, float factor);

}  // namespace pixtune::color
