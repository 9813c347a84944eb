// The three file names of the library loaded together, each driving its own
// virtual camera with state of its own.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <link.h>

#include <array>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "virtual_camera_fixture.h"

namespace camtest {
namespace {

TEST(Copies, ThreeFileNamesDriveThreeCamerasIndependently) {
    TempDir dir;
    const std::array<std::array<int, 3>, 3> colours = {
        {{200, 30, 30}, {30, 200, 30}, {30, 30, 200}}};
    std::vector<VirtualCamera> cams;
    for (int i = 0; i < 3; ++i) {
        VirtualCamera c;
        c.name = "Role " + std::to_string(i);
        c.path = "usb#vid_1d6b&pid_010" + std::to_string(i) + "#p" + std::to_string(i) + "#/dev/v";
        c.capabilities = {{i == 1 ? "YUY2" : "MJPG", 32 + 16 * i, 16}};
        c.colour = colours[i];
        cams.push_back(c);
    }
    installManifest(dir, cams);
    const char* names[3] = {"ZELK_CamCtl", "ZELK_CamCtlExt", "ZELK_CamCtl_Vice"};
    std::vector<std::unique_ptr<CamApi>> copies;
    for (const char* n : names) copies.push_back(std::make_unique<CamApi>(n));
    ASSERT_NE(copies[0]->Init, copies[1]->Init) << "each file is a copy of its own";
    ASSERT_NE(copies[1]->Init, copies[2]->Init);

    // Swapping in one copy (set before its first frame) leaves the others alone.
    ASSERT_EQ(copies[2]->BGR2RGB(1), 1);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(copies[i]->openCamera(1, nullptr, i, 0), 1) << names[i];

    for (int i = 0; i < 3; ++i) {
        int32_t w = 0, h = 0, len = 0;
        std::vector<unsigned char> frame = waitForQueriedFrame(*copies[i], w, h, len, 64 * 16 * 3);
        ASSERT_FALSE(frame.empty()) << names[i];
        EXPECT_EQ(w, 32 + 16 * i) << names[i];
        EXPECT_EQ(len, w * 16 * 3) << names[i];
        std::array<int, 3> expect = colours[i];
        if (i == 2) std::swap(expect[0], expect[2]);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(frame[c], expect[c], 12) << names[i] << " channel " << c;
        EXPECT_EQ(copies[i]->GetCameraStatus(), 4) << names[i];
    }

    // Stopping and disposing one copy does not touch the others.
    EXPECT_EQ(copies[0]->StopPreview(), 1);
    EXPECT_EQ(copies[0]->GetCameraStatus(), 3);
    EXPECT_EQ(copies[1]->GetCameraStatus(), 4);
    EXPECT_EQ(copies[1]->Dispose(), 1);
    EXPECT_EQ(copies[1]->GetCameraStatus(), 0);
    EXPECT_EQ(copies[2]->GetCameraStatus(), 4);
    int32_t w = 0, h = 0, len = 0;
    std::vector<unsigned char> buf(64 * 16 * 3);
    EXPECT_EQ(copies[0]->QueryFrame(buf.data(), &w, &h, &len), -1);
    EXPECT_FALSE(waitForQueriedFrame(*copies[2], w, h, len, buf.size()).empty());
    for (auto& c : copies) c->StopPreview();
}

TEST(Copies, AreByteCopiesOfTheLibrary) {
    TempDir dir;
    installManifest(dir, {});
    std::vector<std::string> bytes;
    for (const char* n : {"ZELK_CamCtl", "ZELK_CamCtlExt", "ZELK_CamCtl_Vice"}) {
        const std::string path = vellora::testing::distDir() + "/" + n + ".so";
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << path;
        std::ostringstream content;
        content << in.rdbuf();
        bytes.push_back(content.str());
    }
    EXPECT_FALSE(bytes[0].empty());
    EXPECT_EQ(bytes[0], bytes[1]);
    EXPECT_EQ(bytes[0], bytes[2]);
}

// A SONAME is the name the loader knows a loaded file by besides its path:
// with one shared by the three copies, a later dlopen("ZELK_CamCtl.so")
// would be answered with whichever copy is loaded already.
TEST(Copies, CarryNoSharedObjectName) {
    for (const char* n : {"ZELK_CamCtl", "ZELK_CamCtlExt", "ZELK_CamCtl_Vice"}) {
        const std::string path = vellora::testing::distDir() + "/" + n + ".so";
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle, nullptr) << dlerror();
        link_map* map = nullptr;
        ASSERT_EQ(dlinfo(handle, RTLD_DI_LINKMAP, &map), 0) << dlerror();
        int sonames = 0;
        for (const ElfW(Dyn)* d = map->l_ld; d->d_tag != DT_NULL; ++d) {
            sonames += d->d_tag == DT_SONAME;
        }
        EXPECT_EQ(sonames, 0) << path;
        dlclose(handle);
    }
}

TEST(Copies, LoadingOneByPathDoesNotAnswerForAnotherName) {
    TempDir dir;
    installManifest(dir, {});
    CamApi ext("ZELK_CamCtlExt");
    // Only a lookup among the loaded files: nothing is loaded by this call.
    void* byName = dlopen("ZELK_CamCtl.so", RTLD_NOW | RTLD_NOLOAD);
    EXPECT_EQ(byName, nullptr) << "the face-panel copy answered for the document camera's name";
    if (byName != nullptr) dlclose(byName);

    CamApi main("ZELK_CamCtl");
    ASSERT_NE(main.Init, ext.Init);
    // State of its own: initialising one copy leaves the other uninitialised.
    const CameraInitConfig config{1, 0, nullptr};
    ASSERT_EQ(ext.Init(&config), 1);
    EXPECT_NE(ext.GetCameraStatus(), 0);
    EXPECT_EQ(main.GetCameraStatus(), 0);
}

}  // namespace
}  // namespace camtest
