#include "platform/png_writer.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace ws {
namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  if (slash == 0)
    return "/";
  return path.substr(0, slash);
}

// A temporary file in the directory of `path`; its descriptor, or -1 with errno set.
int MakeTemporary(const std::string& path, std::string& temporary) {
  temporary = path + ".XXXXXX";
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd >= 0)
    temporary.assign(name.data());
  return fd;
}

mode_t ProcessUmask() {
  // Read once, at the first check on start-up, before any other thread creates files.
  static const mode_t mask = [] {
    const mode_t current = umask(0);
    umask(current);
    return current;
  }();
  return mask;
}

// libpng reports errors by longjmp; nothing with a destructor lives between the setjmp
// and the calls that may jump.
bool Encode(std::FILE* file, const Framebuffer& screen, std::vector<png_byte>& row) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr)
    return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_compression_level(png, 1);  // the picture is mostly black: speed wins
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      const Rgb rgb = kPalette[screen.At(x, y) & 15];
      row[3 * x] = rgb.r;
      row[3 * x + 1] = rgb.g;
      row[3 * x + 2] = rgb.b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::string WritePng(const std::string& path, const Framebuffer& screen) {
  std::string temporary;
  const int fd = MakeTemporary(path, temporary);
  if (fd < 0)
    return "cannot create a file in " + DirectoryOf(path) + ": " + std::strerror(errno);
  std::FILE* file = fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    close(fd);
    unlink(temporary.c_str());
    return std::string("cannot write ") + temporary + ": " + std::strerror(error);
  }
  std::vector<png_byte> row(3 * kScreenWidth);
  const bool encoded = Encode(file, screen, row);
  const bool flushed = std::fflush(file) == 0;
  const int error = errno;
  // mkstemp makes the file private; a screenshot is for anyone who may read the folder.
  fchmod(fileno(file), 0666 & ~ProcessUmask());
  const bool closed = std::fclose(file) == 0;
  if (!encoded || !flushed || !closed) {
    unlink(temporary.c_str());
    return "cannot write " + path + ": " + (encoded ? std::strerror(error) : "PNG encoding failed");
  }
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    const int rename_error = errno;
    unlink(temporary.c_str());
    return "cannot replace " + path + ": " + std::strerror(rename_error);
  }
  return {};
}

std::string CheckWritable(const std::string& path) {
  if (path.empty())
    return "the file name is empty";
  ProcessUmask();
  struct stat info {};
  if (stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
    return path + " is a directory";
  std::string temporary;
  const int fd = MakeTemporary(path, temporary);
  if (fd < 0)
    return "cannot create a file in " + DirectoryOf(path) + ": " + std::strerror(errno);
  close(fd);
  unlink(temporary.c_str());
  return {};
}

}  // namespace ws
