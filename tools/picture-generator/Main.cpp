// kestavo-picture-generator DIR: draws the program's pictures into DIR (resources/pictures).
#include <cstdio>
#include <exception>
#include <string>

#include "tools/picture-generator/PictureGenerator.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    try {
        // The toolbar's order, which the image list keeps: indexes 0 to 4.
        WritePng(DrawGalleryPicture().get(), dir + "gallery.png");
        WritePng(DrawStartPicture().get(), dir + "start.png");
        WritePng(DrawHowToPicture().get(), dir + "howto.png");
        WritePng(DrawBuyPicture().get(), dir + "buy.png");
        WritePng(DrawAboutPicture().get(), dir + "about.png");
        WriteLoadingAnimation(dir + "loading.gif");
        WriteJpeg(DrawAboutBanner().get(), dir + "banner.jpg", 92);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
    return 0;
}
