#pragma once
// A fresh world for the image-loader tests: a home of its own (so the caches folder is
// empty), new single instances, and a loopback server that serves generated pictures.
//
//   /png/<n>, /jpeg/<n>  a 4×4 picture of colourFor(n)        (counted per path)
//   /big/png/<n>         a 2000×1500 PNG of colourFor(n), larger than any place on the screen
//   /slow/png/<n>        the same PNG, held by the gate until the test releases it
//   /slow/big/png/<n>    the 2000×1500 PNG, held by the gate likewise
//   /page.html           an HTML page with status 200
//   /cut.jpg             a JPEG answered whole by HTTP but cut off in the middle of its scan
//   /dropped.png         a PNG whose connection drops halfway through the body
//   /missing.png         a whole PNG, with status 404

#include <map>
#include <mutex>
#include <string>

#include "platform/foundation/Paths.h"
#include "platform/foundation/Singleton.h"
#include "platform/graphics/Image.h"
#include "platform/services/RemoteImageLoader.h"
#include "tests/platform/net/NetTestSupport.h"

namespace tavo::testing {

inline platform::Color colourFor(int n) {
    return platform::Color::rgb255((n * 60) % 256, (255 - n * 40) % 256, (n * 90 + 30) % 256);
}

inline platform::Bytes pngOf(int n) { return platform::Image::filled({4, 4}, 1, colourFor(n))->pngData(); }
inline platform::Bytes bigPngOf(int n) {
    static std::mutex mutex;  // the server's threads ask for it
    static std::map<int, platform::Bytes> made;
    std::lock_guard lock(mutex);
    auto& png = made[n];
    if (png.empty()) png = platform::Image::filled({2000, 1500}, 1, colourFor(n))->pngData();
    return png;
}
inline platform::Bytes jpegOf(int n) { return platform::Image::filled({16, 16}, 1, colourFor(n))->jpegData(0.95); }

// A 64×64 JPEG of busy pixels (a long scan), cut in the middle of that scan.
inline platform::Bytes cutJpeg() {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 64, 64);
    auto* pixels = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(surface));
    for (int i = 0; i < 64 * 64; ++i) pixels[i] = 0xFF000000u | ((i * 2654435761u) & 0xFFFFFFu);
    cairo_surface_mark_dirty(surface);
    platform::Bytes whole = platform::Image::fromSurface(surface, 1)->jpegData(0.95);
    cairo_surface_destroy(surface);
    std::size_t scan = 0;
    for (std::size_t i = 0; i + 1 < whole.size(); ++i)
        if (whole[i] == 0xFF && whole[i + 1] == 0xDA) scan = i;
    return platform::Bytes(whole.begin(), whole.begin() + scan + (whole.size() - scan) / 2);
}

inline bool sameColour(const platform::Color& a, const platform::Color& b, double tolerance = 0.03) {
    return std::abs(a.red - b.red) <= tolerance && std::abs(a.green - b.green) <= tolerance &&
           std::abs(a.blue - b.blue) <= tolerance;
}
// The picture is colourFor(n) (corner pixel).
inline bool shows(const std::shared_ptr<platform::Image>& image, int n) {
    return image && sameColour(image->pixel(0, 0), colourFor(n));
}

class ImageLoaderTest : public NetTest {
protected:
    void SetUp() override {
        NetTest::SetUp();
        platform::paths::setHome(folder / "home");
        platform::testing::resetWorld();
        serve("/png/(\\d+)", [](int n, httplib::Response& res) { res.set_content(asText(pngOf(n)), "image/png"); });
        serve("/jpeg/(\\d+)", [](int n, httplib::Response& res) { res.set_content(asText(jpegOf(n)), "image/jpeg"); });
        serve("/big/png/(\\d+)",
              [](int n, httplib::Response& res) { res.set_content(asText(bigPngOf(n)), "image/png"); });
        serve("/slow/png/(\\d+)", [this](int n, httplib::Response& res) {
            gate.hold();
            res.set_content(asText(pngOf(n)), "image/png");
        });
        serve("/slow/big/png/(\\d+)", [this](int n, httplib::Response& res) {
            gate.hold();
            res.set_content(asText(bigPngOf(n)), "image/png");
        });
        http.server.Get("/page.html", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.set_content("<html><body>Not here</body></html>", "text/html; charset=utf-8");
        });
        http.server.Get("/cut.jpg", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.set_content(asText(cutJpeg()), "image/jpeg");
        });
        http.server.Get("/dropped.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            std::string whole = asText(pngOf(1));
            res.set_content_provider(whole.size(), "image/png",
                                     [whole](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                         if (offset > 0) return false;  // drops the connection
                                         sink.write(whole.data(), whole.size() / 2);
                                         return true;
                                     });
        });
        http.server.Get("/missing.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.status = 404;
            res.set_content(asText(pngOf(1)), "image/png");
        });
    }
    void TearDown() override {
        gate.release();
        platform::testing::resetWorld();
        NetTest::TearDown();
    }

    std::shared_ptr<platform::RemoteImageLoader> loader() { return platform::RemoteImageLoader::sharedInstance(); }
    std::string png(int n) { return http.url("/png/" + std::to_string(n)); }
    std::string slowPng(int n) { return http.url("/slow/png/" + std::to_string(n)); }
    std::string bigPng(int n) { return http.url("/big/png/" + std::to_string(n)); }
    std::string slowBigPng(int n) { return http.url("/slow/big/png/" + std::to_string(n)); }
    int hits(const std::string& path) {
        std::lock_guard lock(mutex_);
        return hits_[path];
    }
    int inFlight() {
        std::lock_guard lock(mutex_);
        return inFlight_;
    }
    // Loads and waits for the answer.
    platform::ImageLoadResult loadNow(const std::string& url) {
        std::optional<platform::ImageLoadResult> answer;
        loader()->loadImage(url, [&](const platform::ImageLoadResult& result) { answer = result; });
        EXPECT_TRUE(waitFor([&] { return answer.has_value(); })) << url;
        return answer.value_or(platform::ImageLoadResult{});
    }
    bool waitForFile(const std::filesystem::path& path) {
        return waitFor([&] { return std::filesystem::exists(path); });
    }

    static std::string asText(const platform::Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

    // What a view shows while its picture loads (colour 9, served by no path).
    std::shared_ptr<platform::Image> placeholder = platform::Image::filled({4, 4}, 1, colourFor(9));

private:
    void count(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++hits_[path];
    }
    template <typename Answer>
    void serve(const std::string& pattern, Answer answer) {
        http.server.Get(pattern, [this, answer](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                ++hits_[req.path];
                ++inFlight_;
            }
            answer(std::stoi(req.matches[1]), res);
            std::lock_guard lock(mutex_);
            --inFlight_;
        });
    }

    std::mutex mutex_;  // the server's threads count, the test reads
    std::map<std::string, int> hits_;
    int inFlight_ = 0;
};

}  // namespace tavo::testing
