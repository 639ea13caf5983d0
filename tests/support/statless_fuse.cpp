// A FUSE file system as some drivers are: it has no statfs, so libfuse
// answers for it that it counts no blocks and no files, and it refuses every
// write as not permitted, as a read-only driver that does not say so does.
// One folder, of empty files. Usage: statless_fuse MOUNT_POINT [FUSE_OPTION...]
#define FUSE_USE_VERSION 26
#include <fuse.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

namespace {

std::mutex lock;
std::set<std::string> files;

int getAttributes(const char *path, struct stat *status)
{
    const std::lock_guard<std::mutex> held(lock);
    *status = {};
    if (std::strcmp(path, "/") == 0) {
        status->st_mode = S_IFDIR | 0755;
        status->st_nlink = 2;
        return 0;
    }
    if (files.count(path) == 0)
        return -ENOENT;
    status->st_mode = S_IFREG | 0644;
    status->st_nlink = 1;
    return 0;
}

int list(const char *, void *buffer, fuse_fill_dir_t fill, off_t, fuse_file_info *)
{
    const std::lock_guard<std::mutex> held(lock);
    fill(buffer, ".", nullptr, 0);
    fill(buffer, "..", nullptr, 0);
    for (const std::string &file : files)
        fill(buffer, file.c_str() + 1, nullptr, 0);
    return 0;
}

int create(const char *path, mode_t, fuse_file_info *)
{
    const std::lock_guard<std::mutex> held(lock);
    files.insert(path);
    return 0;
}

int unlink(const char *path)
{
    const std::lock_guard<std::mutex> held(lock);
    return files.erase(path) == 1 ? 0 : -ENOENT;
}

int refuseWrite(const char *, const char *, size_t, off_t, fuse_file_info *)
{
    return -EPERM;
}

int done(const char *, fuse_file_info *)
{
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    fuse_operations operations = {};
    operations.getattr = getAttributes;
    operations.readdir = list;
    operations.create = create;
    operations.unlink = unlink;
    operations.write = refuseWrite;
    operations.release = done;
    operations.flush = done;
    return fuse_main(argc, argv, &operations, nullptr);
}
