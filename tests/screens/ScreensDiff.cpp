// screens_diff: compares two PNG pictures pixel by pixel. Prints how many pixels differ and the
// largest difference of one colour channel (0-255, alpha included), and exits 1 when a pixel is
// further off than --max-channel or more than --max-share of the pixels differ at all, when the
// sizes differ, or when a picture cannot be read.
//   screens_diff [--max-channel N] [--max-share FRACTION] EXPECTED.png ACTUAL.png
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct Picture {
    cairo_surface_t* surface = nullptr;
    explicit Picture(const std::string& path)
        : surface(cairo_image_surface_create_from_png(path.c_str())) {}
    ~Picture() { cairo_surface_destroy(surface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool ok() const { return cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS; }
    int width() const { return cairo_image_surface_get_width(surface); }
    int height() const { return cairo_image_surface_get_height(surface); }
    // ARGB32 and RGB24 both keep four bytes a pixel; RGB24's unused byte reads as opaque.
    bool opaque() const { return cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB24; }
    std::uint32_t Pixel(int x, int y) const {
        const unsigned char* row =
            cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
        std::uint32_t p;
        std::memcpy(&p, row + 4 * x, 4);
        return opaque() ? (p | 0xff000000u) : p;
    }
};

int Usage() {
    std::fprintf(stderr,
                 "usage: screens_diff [--max-channel N] [--max-share FRACTION] EXPECTED ACTUAL\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int maxChannel = 0;
    double maxShare = 0;
    std::string files[2];
    int nFiles = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--max-channel" && i + 1 < argc)
            maxChannel = std::atoi(argv[++i]);
        else if (a == "--max-share" && i + 1 < argc)
            maxShare = std::atof(argv[++i]);
        else if (nFiles < 2 && !a.empty() && a[0] != '-')
            files[nFiles++] = a;
        else
            return Usage();
    }
    if (nFiles != 2) return Usage();
    Picture expected(files[0]), actual(files[1]);
    for (const Picture* p : {&expected, &actual}) {
        if (!p->ok()) {
            std::printf("%s: cannot be read as PNG\n", files[p == &expected ? 0 : 1].c_str());
            return 1;
        }
    }
    if (expected.width() != actual.width() || expected.height() != actual.height()) {
        std::printf("%s: %dx%d, expected %dx%d\n", files[1].c_str(), actual.width(),
                    actual.height(), expected.width(), expected.height());
        return 1;
    }
    long differing = 0;
    int largest = 0, atX = 0, atY = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            std::uint32_t a = expected.Pixel(x, y), b = actual.Pixel(x, y);
            if (a == b) continue;
            ++differing;
            for (int shift = 0; shift < 32; shift += 8) {
                int d = std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff));
                if (d > largest) {
                    largest = d;
                    atX = x;
                    atY = y;
                }
            }
        }
    }
    const double share = double(differing) / (double(expected.width()) * expected.height());
    const bool pass = largest <= maxChannel && share <= maxShare;
    std::printf("%s: %ld pixels differ (%.4f%%), largest channel difference %d", files[1].c_str(),
                differing, 100 * share, largest);
    if (largest > 0) std::printf(" at %d,%d", atX, atY);
    std::printf("%s\n", pass ? "" : " -- beyond the tolerance");
    return pass ? 0 : 1;
}
