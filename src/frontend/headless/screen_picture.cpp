// Screen pictures for the `png` command; see screen_picture.h.
#include "frontend/headless/screen_picture.h"

#include <algorithm>

#include "frontend/render/png_writer.h"
#include "frontend/render/text_mode_renderer.h"

namespace headless {

namespace {
// Plane 2 of video memory, which ScreenView::fontRam points at.
constexpr size_t kFontRamBytes = 0x10000;
}  // namespace

// The bytes are copied first and the pointers in view_ redirected afterwards, so writePng() draws
// from memory this object owns.
void ScreenPicture::take(const vpc::ScreenView& view) {
    view_ = view;
    // Two bytes a cell: 25 rows of 80 columns give 4000 bytes. A negative size counts as zero.
    const size_t cells = size_t(std::max(0, view.cols)) * size_t(std::max(0, view.rows)) * 2;
    if (view.cells)
        cells_.assign(view.cells, view.cells + cells);
    else
        cells_.assign(cells, 0);
    if (view.fontRam)
        fontRam_.assign(view.fontRam, view.fontRam + kFontRamBytes);
    else
        fontRam_.clear();
    view_.cells = cells_.data();
    // An empty copy goes back to null, so a view without font RAM stays one without it.
    view_.fontRam = fontRam_.empty() ? nullptr : fontRam_.data();
    taken_ = true;
}

std::optional<std::string> ScreenPicture::writePng(const std::string& path, render::BlinkPhase phase) const {
    // Before the first take() view_ has no copy behind it.
    if (!taken_) return std::string("there is no screen yet: the program has shown nothing");
    render::TextModeRenderer renderer;
    renderer.render(view_, phase);
    return render::writePng(path, renderer.image());
}

}  // namespace headless
