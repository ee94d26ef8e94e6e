/*
 * Captures from a Video4Linux2 device node and delivers NV12 frames from a thread of its own.
 * devicePaths() finds usable nodes; startCapture() agrees on a format, maps and queues the
 * driver's buffers, starts the stream and then the thread. loop() waits, takes a filled buffer,
 * copies or converts it, gives the buffer back and calls the handler, with afterPoll() and
 * afterDequeue() deciding whether to go on. The descriptor and the mappings are shared with that
 * thread, so stopCapture() joins it before releasing them.
 */
#include "platform/media/V4l2Camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Repeats a request that a signal interrupted, so callers need not handle EINTR themselves.
int control(int fd, unsigned long request, void* argument) {
    int result;
    do result = ::ioctl(fd, request, argument);
    while (result == -1 && errno == EINTR);
    return result;
}

// Packed Y0 U Y1 V pairs to NV12 (chroma taken from the even rows).
void yuyvToNv12(const std::uint8_t* source, int width, int height, std::uint8_t* target) {
    auto* chroma = target + static_cast<std::size_t>(width) * height;
    for (int row = 0; row < height; ++row) {
        const auto* line = source + static_cast<std::size_t>(row) * width * 2;
        auto* luma = target + static_cast<std::size_t>(row) * width;
        // Four bytes carry two pixels: at col 2, bytes 4 and 6 are the luma, and 5 and 7 the U and
        // V they share.
        for (int col = 0; col < width; col += 2) {
            luma[col] = line[col * 2];
            luma[col + 1] = line[col * 2 + 2];
            if (row % 2 == 0) {
                auto* uv = chroma + static_cast<std::size_t>(row / 2) * width + col;
                uv[0] = line[col * 2 + 1];
                uv[1] = line[col * 2 + 3];
            }
        }
    }
}

}  // namespace

std::vector<std::filesystem::path> V4l2Camera::devicePaths() {
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        auto name = entry.path().filename().string();
        if (name.rfind("video", 0) != 0) continue;
        int fd = ::open(entry.path().c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability capability{};
        if (control(fd, VIDIOC_QUERYCAP, &capability) == 0) {
            // The capabilities field covers the whole device and device_caps this one node, so the
            // latter is used where the driver fills it in. A camera's metadata node is thereby
            // left out.
            auto caps =
                capability.capabilities & V4L2_CAP_DEVICE_CAPS ? capability.device_caps : capability.capabilities;
            if ((caps & V4L2_CAP_VIDEO_CAPTURE) && (caps & V4L2_CAP_STREAMING)) paths.push_back(entry.path());
        }
        ::close(fd);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

V4l2Camera::Next V4l2Camera::afterPoll(int polled, short events, int error) {
    if (polled < 0) return error == EINTR ? Next::Wait : Next::Lost;
    if (polled == 0) return Next::Wait;  // no frame within the wait: look at the stop flag
    // Checked before POLLIN, so a device that reports both an error and data counts as lost.
    if (events & (POLLERR | POLLHUP | POLLNVAL)) return Next::Lost;
    return events & POLLIN ? Next::Frame : Next::Wait;
}

V4l2Camera::Next V4l2Camera::afterDequeue(int error) {
    switch (error) {
        case 0: return Next::Frame;
        case EAGAIN:
        case EINTR:
        case EIO:  // a frame lost on the way (signal loss); the next may come
            return Next::Wait;
        default: return Next::Lost;  // ENODEV: unplugged; EINVAL, EPIPE: the stream is gone
    }
}

// The base class is built before path_, so path.string() is read before path is moved from.
V4l2Camera::V4l2Camera(std::filesystem::path path, CaptureDevicePosition position, CameraCapabilities capabilities)
    : CaptureDevice(path.string(), position, capabilities), path_(std::move(path)) {}

Result<void> V4l2Camera::startCapture(int width, int height, CapturePixelFormat, int frameRate, FrameHandler handler,
                                      LossHandler lost) {
    stopCapture();
    fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Error::posix("open " + path_.string());
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = static_cast<unsigned>(width);
    format.fmt.pix.height = static_cast<unsigned>(height);
    format.fmt.pix.field = V4L2_FIELD_NONE;
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_NV12;
    // A driver may succeed yet put in another format, so the returned value is checked as well.
    // NV12 is tried first because it needs no conversion.
    if (control(fd_, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_NV12) {
        format.fmt.pix.pixelformat = V4L2_PIX_FMT_YUYV;
        if (control(fd_, VIDIOC_S_FMT, &format) != 0 || format.fmt.pix.pixelformat != V4L2_PIX_FMT_YUYV) {
            release();
            return Error{"capture", 3, path_.string() + " offers neither NV12 nor YUYV"};
        }
    }
    yuyv_ = format.fmt.pix.pixelformat == V4L2_PIX_FMT_YUYV;
    // The driver may also have changed the size; the low bit is cleared for the halved chroma, so
    // 641 becomes 640.
    width_ = static_cast<int>(format.fmt.pix.width) & ~1;
    height_ = static_cast<int>(format.fmt.pix.height) & ~1;
    if (frameRate > 0) {
        v4l2_streamparm parameters{};
        parameters.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        parameters.parm.capture.timeperframe = {1, static_cast<unsigned>(frameRate)};
        control(fd_, VIDIOC_S_PARM, &parameters);  // a device with fixed rates keeps its own
    }
    v4l2_requestbuffers request{};
    request.count = 4;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    if (control(fd_, VIDIOC_REQBUFS, &request) != 0 || request.count == 0) {
        // Taken before release(), whose own system calls may overwrite errno.
        auto error = Error::posix("buffers of " + path_.string());
        release();
        return error;
    }
    // The driver may grant another number than 4. A buffer that cannot be queried or mapped ends
    // the loop early, and the count check below then fails the start.
    for (unsigned i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (control(fd_, VIDIOC_QUERYBUF, &buffer) != 0) break;
        void* start = ::mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, buffer.m.offset);
        if (start == MAP_FAILED) break;
        buffers_.push_back({start, buffer.length});
        control(fd_, VIDIOC_QBUF, &buffer);
    }
    v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    if (buffers_.size() != request.count || control(fd_, VIDIOC_STREAMON, &type) != 0) {
        auto error = Error::posix("stream of " + path_.string());
        release();
        return error;
    }
    // The stopCapture() above left this true; it must be reset before the thread first reads it.
    stopping_ = false;
    thread_ = std::thread([this, handler = std::move(handler), lost = std::move(lost)] { loop(handler, lost); });
    return {};
}

void V4l2Camera::loop(FrameHandler handler, LossHandler lost) {
    auto stop = [&](int error) {
        if (lost) lost(Error::posix(path_.string() + " stopped delivering frames", error));
    };
    while (!stopping_) {
        pollfd wait{fd_, POLLIN, 0};
        // The 100 ms limit bounds how long a stop waits when no frames come.
        const int polled = ::poll(&wait, 1, 100);
        auto next = afterPoll(polled, wait.revents, polled < 0 ? errno : 0);
        // When poll() only flags the descriptor it sets no errno, so ENODEV is reported in its
        // place.
        if (next == Next::Lost) return stop(polled < 0 ? errno : ENODEV);
        if (next == Next::Wait) continue;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        const int error = control(fd_, VIDIOC_DQBUF, &buffer) == 0 ? 0 : errno;
        next = afterDequeue(error);
        if (next == Next::Lost) return stop(error);
        if (next == Next::Wait) continue;
        // A new vector for each frame, so the handler may keep the picture after the driver
        // refills its buffer.
        auto planes = std::make_shared<std::vector<std::uint8_t>>(CameraFrame::planeBytes(width_, height_));
        const auto* data = static_cast<const std::uint8_t*>(buffers_[buffer.index].start);
        if (yuyv_)
            yuyvToNv12(data, width_, height_, planes->data());
        else
            std::memcpy(planes->data(), data, std::min<std::size_t>(planes->size(), buffer.bytesused));
        // Returned before the handler runs, so a slow handler does not keep this buffer from the
        // driver.
        control(fd_, VIDIOC_QBUF, &buffer);
        CameraFrame frame;
        frame.width = width_;
        frame.height = height_;
        frame.format = CapturePixelFormat::VideoRangeNV12;
        frame.presentationTime = hostTime();
        frame.planes = std::move(planes);
        handler(std::move(frame));
    }
}

// Must not be called from either handler: both run on the capture thread, which cannot join
// itself.
void V4l2Camera::stopCapture() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    release();
}

// Also cleans up a start that failed halfway. It leaves fd_ at -1 and buffers_ empty, so a second
// call does nothing.
void V4l2Camera::release() {
    if (fd_ >= 0) {
        v4l2_buf_type type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        control(fd_, VIDIOC_STREAMOFF, &type);
    }
    for (auto& mapping : buffers_) ::munmap(mapping.start, mapping.length);
    buffers_.clear();
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace platform
