// The floor of writing a batch's output through a pipe: the bytes of FILE (a batch's output,
// mapped and read in before the first write) written to standard output in blocks of 1 MiB,
// standard output enlarged to 1 MiB first when it is a pipe.
// Usage: pipe_floor FILE > pipe
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: pipe_floor FILE\n");
    return 2;
  }
  const int file = open(argv[1], O_RDONLY | O_CLOEXEC);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const auto size = static_cast<size_t>(status.st_size);
  constexpr size_t kBlock = 1 << 20;
  struct stat out {};
  if (fstat(STDOUT_FILENO, &out) == 0 && S_ISFIFO(out.st_mode)) {
    fcntl(STDOUT_FILENO, F_SETPIPE_SZ, static_cast<int>(kBlock));
  }
  if (size == 0) return 0;
  void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, file, 0);
  if (mapped == MAP_FAILED) {
    std::perror("mmap");
    return 1;
  }
  const char* bytes = static_cast<const char*>(mapped);
  size_t done = 0;
  while (done < size) {
    const size_t block = size - done < kBlock ? size - done : kBlock;
    const ssize_t put = write(STDOUT_FILENO, bytes + done, block);
    if (put <= 0) return 1;
    done += static_cast<size_t>(put);
  }
  return 0;
}
