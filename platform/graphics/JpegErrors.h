#pragma once
// libjpeg's error handling for our readers and writers: an error is a long jump back to
// the mark set on `jump` (libjpeg's own handler ends the process), and nothing is
// printed. Whoever sets the mark makes nothing with a destructor before the jump can come.

#include <csetjmp>
#include <cstdio>  // jpeglib.h uses FILE

#include <jpeglib.h>

namespace platform {

struct JpegErrors {
    jpeg_error_mgr manager;  // first: libjpeg hands back a pointer to it
    std::jmp_buf jump;

    // Makes these the errors of `info`, a compress or decompress struct not yet created.
    template <typename Info>
    void attachTo(Info& info) {
        info.err = jpeg_std_error(&manager);
        manager.error_exit = jumpBack;
        manager.output_message = stayQuiet;
    }
    [[noreturn]] static void jumpBack(j_common_ptr info);

private:
    static void stayQuiet(j_common_ptr) {}
};

}  // namespace platform
