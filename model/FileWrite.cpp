#include "model/FileWrite.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace oruk::quarin
{

namespace
{
juce::String reason (int error)
{
    switch (error)
    {
        case ENOSPC: return "THE DISK IS FULL";
        case EDQUOT: return "THE DISK QUOTA IS FULL";
        case EFBIG: return "THE FILE IS TOO LARGE FOR THE DISK";
        case EACCES:
        case EPERM: return "NO PERMISSION TO WRITE THERE";
        case EROFS: return "THE DISK IS READ-ONLY";
        case ENOENT:
        case ENOTDIR: return "THE FOLDER DOES NOT EXIST";
        case EISDIR: return "A FOLDER HAS THAT NAME";
        default: return juce::String (std::strerror (error)).toUpperCase();
    }
}

/** The file a path names once every symbolic link on its end is followed (a link to a
    link, a link that points nowhere yet): replacing the link itself would leave the file
    it points to behind, silently no longer updated. */
juce::File followLinks (const juce::File& file)
{
    auto path = file.getFullPathName();
    for (int hops = 0; hops < 40; ++hops)
    {
        struct stat info
        {};
        if (::lstat (path.toRawUTF8(), &info) != 0 || ! S_ISLNK (info.st_mode))
            break;
        char target[PATH_MAX];
        const auto length = ::readlink (path.toRawUTF8(), target, sizeof (target) - 1);
        if (length <= 0)
            break;
        target[length] = 0;
        const auto pointed = juce::String::fromUTF8 (target, (int) length);
        path = juce::File (path).getParentDirectory().getChildFile (pointed).getFullPathName();
    }
    return juce::File (path);
}
} // namespace

juce::Result writeWholeFile (const juce::File& file, const void* data, std::size_t size)
{
    if (file.getFullPathName().isEmpty())
        return juce::Result::fail ("NO FILE NAME");
    const auto target = followLinks (file);
    const auto folder = target.getParentDirectory();
    if (target.isDirectory())
        return juce::Result::fail (reason (EISDIR));
    if (! folder.isDirectory() && folder.createDirectory().failed())
        return juce::Result::fail ("CANNOT MAKE THE FOLDER " + folder.getFullPathName());

    // A new name beside the target, so the last step is one rename on the same disk.
    int fd = -1;
    juce::File temp;
    juce::Random random;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt)
    {
        temp = folder.getChildFile ("." + target.getFileName() + "." + juce::String::toHexString (random.nextInt64()) + ".part");
        fd = ::open (temp.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            return juce::Result::fail (reason (errno));
    }
    if (fd < 0)
        return juce::Result::fail (reason (EEXIST));

    auto giveUp = [&] (int error) {
        ::close (fd);
        ::unlink (temp.getFullPathName().toRawUTF8());
        return juce::Result::fail (reason (error));
    };

    // The old file's permissions carry over to the new one.
    struct stat old
    {};
    if (::stat (target.getFullPathName().toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode))
        (void) ::fchmod (fd, old.st_mode & 07777);

    const auto* bytes = static_cast<const char*> (data);
    std::size_t done = 0;
    while (done < size)
    {
        const auto wrote = ::write (fd, bytes + done, size - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote < 0)
            return giveUp (errno);
        if (wrote == 0)
            return giveUp (ENOSPC);
        done += (std::size_t) wrote;
    }

    // What the disk holds, not what the calls said: exactly the bytes meant, synced.
    struct stat written
    {};
    if (::fstat (fd, &written) != 0)
        return giveUp (errno);
    if ((std::uint64_t) written.st_size != (std::uint64_t) size)
        return giveUp (ENOSPC);
    if (::fsync (fd) != 0)
        return giveUp (errno);
    if (::close (fd) != 0)
    {
        const int error = errno;
        ::unlink (temp.getFullPathName().toRawUTF8());
        return juce::Result::fail (reason (error));
    }

    if (std::rename (temp.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        const int error = errno;
        ::unlink (temp.getFullPathName().toRawUTF8());
        return juce::Result::fail (reason (error));
    }

    // The rename itself reaches the disk with the folder.
    const int dir = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        (void) ::fsync (dir);
        ::close (dir);
    }
    return juce::Result::ok();
}

juce::Result writeWholeFile (const juce::File& file, const juce::String& text)
{
    return writeWholeFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

juce::Result writeWholeFile (const juce::File& file, const juce::XmlElement& xml)
{
    return writeWholeFile (file, xml.toString());
}

} // namespace oruk::quarin
