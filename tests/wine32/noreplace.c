/* Preloaded into the 32-bit Wine when it runs under qemu-user, which passes
 * MAP_FIXED_NOREPLACE on as a mere hint: a mapping asked at a taken address
 * then lands elsewhere instead of failing, and Wine's reservation of the
 * 32-bit address space makes tens of thousands of such misplaced mappings,
 * a minute or more before every program starts. Here a mapping asked with
 * that flag that does not land where asked is undone and fails with EEXIST,
 * as the kernel's own would.
 *
 * Built without headers (gcc -m32 -c, ld -m elf_i386 -shared), so that no
 * 32-bit C library development files are needed. */

typedef unsigned int size_t;
typedef long off_t;
typedef long long off64_t;

extern long syscall(long number, ...);
extern int *__errno_location(void);

#define SYS_munmap 91
#define SYS_mmap2 192
#define MAP_FIXED_NOREPLACE 0x100000
#define EINVAL 22
#define EEXIST 17
#define MAP_FAILED ((void *)-1)
#define PAGE_SHIFT 12

static void *map(void *address, size_t length, int protection, int flags, int fd, off64_t offset) {
  if (offset & ((1 << PAGE_SHIFT) - 1)) {
    *__errno_location() = EINVAL;
    return MAP_FAILED;
  }
  long result = syscall(SYS_mmap2, address, length, protection, flags, fd, (long)(offset >> PAGE_SHIFT));
  if (result == -1) return MAP_FAILED;
  if ((flags & MAP_FIXED_NOREPLACE) && (void *)result != address) {
    syscall(SYS_munmap, result, length);
    *__errno_location() = EEXIST;
    return MAP_FAILED;
  }
  return (void *)result;
}

void *mmap(void *address, size_t length, int protection, int flags, int fd, off_t offset) {
  return map(address, length, protection, flags, fd, offset);
}

void *mmap64(void *address, size_t length, int protection, int flags, int fd, off64_t offset) {
  return map(address, length, protection, flags, fd, offset);
}
