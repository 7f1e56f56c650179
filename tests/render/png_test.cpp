// PNG files as written for pictures of the screen: indexed colour for a
// text screen, RGB past 256 colours, read back pixel for pixel; and
// reasons instead of files where none can be written.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "frontend/render/png_writer.h"
#include "png_reader.h"

namespace render::testing {
namespace {

// Checks the PNG writer by decoding its output and by making it fail. The pictures cycle through a
// chosen number of colours; the odd multiplier keeps those colours distinct within 24 bits, so the
// count decides between palette and RGB output, provided the picture has at least that many
// pixels.
Image gradient(int width, int height, uint32_t colours) {
    Image image;
    image.resize(width, height);
    for (size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = (uint32_t(i % colours) * 0x010203u) & 0xFFFFFF;
    return image;
}

TEST(Png, RoundTripsIndexedAndRgbPictures) {
    struct Case {
        int width, height;
        uint32_t colours;
        uint8_t colourType;
    };
    // 256 colours is the most a palette holds; 30 x 20 gives exactly the 600 pixels needed to show
    // 600 colours.
    const Case cases[] = {{9, 16, 16, 3}, {720, 400, 256, 3}, {30, 20, 600, 2}, {1, 1, 1, 3}};
    for (const Case& c : cases) {
        const Image image = gradient(c.width, c.height, c.colours);
        const std::string png = encodePng(image);
        ASSERT_GT(png.size(), 33u);
        // The colour type is at 8 (signature) + 8 (length and type) + 9 = 25; the IHDR chunk ends
        // at byte 33.
        EXPECT_EQ(uint8_t(png[25]), c.colourType) << c.colours << " colours";
        std::string why;
        std::optional<Image> back = decodePng(png, why);
        ASSERT_TRUE(back) << why;
        EXPECT_EQ(back->width, c.width);
        EXPECT_EQ(back->height, c.height);
        EXPECT_EQ(back->pixels, image.pixels) << c.width << " x " << c.height << ", " << c.colours << " colours";
    }
}

TEST(Png, ReasonsInsteadOfBrokenFiles) {
    const std::string dir = ::testing::TempDir() + "png-test-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    auto error = writePng(dir + "/missing/dir/x.png", gradient(2, 2, 2));
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot create"), std::string::npos) << *error;
    // An image without pixels must give a reason and leave no file behind.
    error = writePng(dir + "/empty.png", Image{});
    ASSERT_TRUE(error);
    EXPECT_FALSE(std::filesystem::exists(dir + "/empty.png"));
    // writePng returns the error, so no value means success.
    EXPECT_FALSE(writePng(dir + "/ok.png", gradient(3, 2, 4)));
    std::string why;
    EXPECT_TRUE(readPng(dir + "/ok.png", why)) << why;
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace render::testing
