// Writes an image as a PNG file: 8-bit indexed colour when it holds at
// most 256 colours (a text screen holds at most 16), else 8-bit RGB.
#pragma once

#include <optional>
#include <string>

#include "frontend/render/image.h"

namespace render {

// The PNG file's bytes.
std::string encodePng(const Image& image);

// Writes the PNG to `path`; the reason when it could not be written.
std::optional<std::string> writePng(const std::string& path, const Image& image);

}  // namespace render
