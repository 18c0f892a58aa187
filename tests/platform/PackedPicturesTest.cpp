/*
 * Checks that packing pictures in memory loses nothing. The first test packs raw pixel buffers and
 * compares them after unpacking. The second writes a small atlas to a temp folder, builds a scene
 * from it and draws that scene with a software renderer, once with whole pages and once with
 * packed ones. Both screens must match pixel for pixel, also after the packed pictures were let go
 * and brought back.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "platform/sdl/PackedPixels.h"
#include "platform/sdl/SdlRenderer.h"

namespace orbalune::platform {
namespace {

// Gives neighbouring pixels different values, with the top byte and the low bits changing at
// different rates: pixel (1, 0) is 37 in the top byte and 5 below, 0x25000005. Columns from w up
// to the pitch keep the filler 0xDEADBEEF. The pitch counts pixels here, so callers multiply it by
// 4 where bytes are wanted.
std::vector<std::uint32_t> Pattern(int w, int h, int pitchPixels) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(pitchPixels) * h, 0xDEADBEEFU);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            p[static_cast<std::size_t>(y * pitchPixels + x)] =
                static_cast<std::uint32_t>((x * 37 + y * 11) & 0xFF) << 24U |
                static_cast<std::uint32_t>(x * 5 + y * 3);
        }
    }
    return p;
}

TEST(PackedPixels, GivesBackEveryPixelAndRefusesDamage) {
    struct Case {
        int w, h, pitch;
    };
    // The sizes cover a single pixel, a square, rows with 7 unused pixels at their end (33 of 40)
    // and a width above 255.
    for (const Case c : {Case{1, 1, 1}, Case{64, 64, 64}, Case{33, 7, 40}, Case{300, 2, 300}}) {
        const std::vector<std::uint32_t> pixels = Pattern(c.w, c.h, c.pitch);
        const PackedPixels packed = PackedPixels::Pack(
            reinterpret_cast<const std::uint8_t*>(pixels.data()), c.pitch * 4, c.w, c.h);
        ASSERT_FALSE(packed.Empty()) << c.w << "x" << c.h;
        // Starts with the same filler as Pattern, so comparing the whole buffers also catches an
        // Unpack that writes beyond the width.
        std::vector<std::uint32_t> out(pixels.size(), 0xDEADBEEFU);
        ASSERT_TRUE(packed.Unpack(reinterpret_cast<std::uint8_t*>(out.data()), c.pitch * 4));
        EXPECT_EQ(out, pixels) << c.w << "x" << c.h;  // the row ends past width left alone
    }
    // Input that cannot be packed gives an empty object, so callers have to ask Empty().
    EXPECT_TRUE(PackedPixels::Pack(nullptr, 4, 1, 1).Empty());
    const std::vector<std::uint32_t> one = Pattern(4, 4, 4);
    // Four pixels of 4 bytes need 16 bytes a row. A pitch of 8 would make the rows overlap.
    EXPECT_TRUE(PackedPixels::Pack(reinterpret_cast<const std::uint8_t*>(one.data()), 8, 4, 4)
                    .Empty());  // a pitch shorter than a row
    std::vector<std::uint32_t> out(16);
    // An empty object has nothing to give back and says so by returning false.
    EXPECT_FALSE(PackedPixels{}.Unpack(reinterpret_cast<std::uint8_t*>(out.data()), 16));
}

// A page of two pictures written as the atlas packer writes it, drawn turned, shrunk, enlarged
// and faded by a renderer that holds its pages whole and by one that packs them.
class PackedPictures : public ::testing::Test {
protected:
    // The side of the square screen in pixels, used for the target surface and for the render list
    // alike.
    static constexpr int kScreen = 160;

    void SetUp() override {
        // The seed and the fixture's address go into the name to keep runs at the same time out of
        // each other's folder.
        folder_ = std::filesystem::temp_directory_path() /
                  ("orbalune-packed-" +
                   std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                   std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(folder_);
        SDL_Surface* page =
            SDL_CreateRGBSurfaceWithFormat(0, 128, 96, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(page, nullptr);
        auto* px = static_cast<std::uint32_t*>(page->pixels);
        for (int y = 0; y < page->h; ++y) {
            for (int x = 0; x < page->w; ++x) {
                const int dx = x - 34;
                const int dy = y - 34;
                // The ball is a disc around (34, 34) with a radius of about 31.6, the square root
                // of 1000, so it just fits its 64 x 64 cell. Its hard edge is where a difference
                // in scaling or turning would show first.
                const bool ball = x >= 2 && x < 66 && y >= 2 && y < 66 && dx * dx + dy * dy < 1000;
                const bool bar = x >= 2 && x < 102 && y >= 70 && y < 90;
                // Three alpha values: opaque ball, half-transparent bar and clear surroundings.
                // The colour channels are filled in even where alpha is 0, so packing has to cope
                // with colour under clear pixels too.
                const std::uint32_t a = ball ? 255U : bar ? 180U : 0U;
                // The pitch is in bytes and may exceed the width, hence the division by 4.
                // Doubling stays within a byte: x ends at 127 and gives 254, y ends at 95 and
                // gives 190.
                px[y * (page->pitch / 4) + x] = a << 24U |
                                                static_cast<std::uint32_t>(x * 2) << 16U |
                                                static_cast<std::uint32_t>(y * 2) << 8U |
                                                static_cast<std::uint32_t>((x * y) & 0xFF);
            }
        }
        ASSERT_EQ(IMG_SavePNG(page, (folder_ / "atlas_0.png").string().c_str()), 0);
        SDL_FreeSurface(page);
        // The rectangles have to agree with the bounds painted above: the bar at 2, 70 with 100 x
        // 20 covers x 2 to 101 and y 70 to 89. The temporary stream closes with the statement, so
        // the file is complete before the atlas is loaded.
        std::ofstream(folder_ / "atlas.txt") << "orbalune-atlas 1\npage 0 atlas_0.png 128 96\n"
                                                "sprite ball 0 2 2 64 64 0.5 0.5\n"
                                                "sprite bar 0 2 70 100 20 0.5 0.5\n";
        // The size is half the height of the view, so 160 pixels show 2 units. The pictures are
        // placed within one unit of the centre, and the faded ones overlap others so that blending
        // is compared too.
        camera_.AddComponent<engine::Camera>().orthographicSize = 1.0f;  // 80 pixels a unit
        Add("ball", {-0.5f, 0.5f}, 0.5f, 30.0f, 1.0f);                   // turned
        Add("ball", {0.5f, 0.5f}, 0.4f, 0.0f, 1.0f);                     // shrunk
        Add("ball", {0.0f, 0.0f}, 2.5f, 0.0f, 0.5f);                     // enlarged and faded
        Add("bar", {0.0f, -0.6f}, 0.7f, 0.0f, 0.75f);                    // shrunk and faded
    }
    // GoogleTest calls this even when SetUp stopped at a failed assertion. The error code overload
    // keeps a folder that cannot be deleted from throwing.
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    // The key is both the node's name and the picture's key, so it must be a sprite name from
    // atlas.txt.
    void Add(const char* key, engine::Vec2 at, float scale, float turn, float alpha) {
        engine::Node& n = root_.AddChild(key);
        n.localPosition = at;
        n.localScale = {scale, scale};
        n.localRotation = turn;
        // The sprite is optional and has to be created before its fields are set.
        n.sprite.emplace();
        n.sprite->pictureKey = key;
        n.sprite->color.a = alpha;
    }

    // The screen's pixels after drawing the scene (or nothing) `frames` times.
    std::vector<std::uint32_t> Draw(SdlRenderer& renderer, SDL_Renderer* sdl, SDL_Surface* target,
                                    bool scene, int frames = 1) {
        engine::RenderList list;
        const engine::Node* roots[] = {&root_};
        const engine::Node* none[] = {&empty_};
        for (int i = 0; i < frames; ++i) {
            // The list is built anew for each frame against the renderer's own pictures. The empty
            // root has no sprite below it, so such a frame uses no picture.
            list.Build(scene ? roots : none, {kScreen, kScreen}, 0.0, renderer.Pictures());
            SDL_SetRenderDrawColor(sdl, 20, 30, 60, 255);
            SDL_RenderClear(sdl);
            renderer.Draw(list, kScreen);
            // SDL may hold draw commands back until the frame is presented, so this has to come
            // before the pixels are read.
            SDL_RenderPresent(sdl);
        }
        // Returns a copy, because the caller frees the surface while it still needs the pixels. It
        // spans the full pitch of each row.
        const auto* p = static_cast<const std::uint32_t*>(target->pixels);
        return {p, p + static_cast<std::ptrdiff_t>(target->pitch / 4) * target->h};
    }

    std::filesystem::path folder_;
    engine::Node root_{"Root"};
    // Its initialiser adds a child to root_, so root_ must stay declared before it.
    engine::Node& camera_ = root_.AddChild("Camera");
    engine::Node empty_{"Empty"};
};

TEST_F(PackedPictures, PackedPagesDrawTheSamePixelsAndLetGoOfPicturesNotDrawn) {
    std::vector<std::uint32_t> screens[2];
    // The run without packing has to come first: its screen is the reference that the packed run
    // is already compared with inside the loop.
    for (const bool pack : {false, true}) {
        SDL_Surface* target =
            SDL_CreateRGBSurfaceWithFormat(0, kScreen, kScreen, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(sdl, nullptr);
        {
            // The inner block ends the renderer's life before SDL_DestroyRenderer takes away the
            // SDL renderer it draws with. Packing is chosen before the atlas is loaded, and
            // loading is finished before the first frame.
            SdlRenderer renderer(sdl);
            renderer.PackPictures(pack);
            ASSERT_TRUE(renderer.LoadAtlas(folder_ / "atlas.txt"));
            renderer.FinishLoading();
            screens[pack ? 1 : 0] = Draw(renderer, sdl, target, true);
            EXPECT_GT(renderer.HeldPictures(), 0U);
            if (pack) {
                // Two seconds and more with neither picture drawn: both are let go, and come
                // back from their packing alike.
                Draw(renderer, sdl, target, false, 200);
                EXPECT_EQ(renderer.HeldPictures(), 0U);
                EXPECT_EQ(renderer.HeldBytes(), 0U);
                EXPECT_EQ(Draw(renderer, sdl, target, true), screens[0]);
            }
        }
        // The software renderer draws into the surface, so it goes first.
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
    }
    EXPECT_EQ(screens[1], screens[0]);
    // Something of every picture was drawn.
    int lit = 0;
    // Two blank screens would be equal as well, so this counts the pixels that differ from the
    // background. 0x141E3C is the clear colour 20, 30, 60 from Draw, and the mask leaves alpha
    // out. More than 3000 of the 25600 pixels must differ.
    for (const std::uint32_t p : screens[0]) {
        lit += (p & 0xFFFFFFU) != 0x141E3CU ? 1 : 0;
    }
    EXPECT_GT(lit, 3000);
}

}  // namespace
}  // namespace orbalune::platform
