// wycenix-step: reads STEP files for the program in a process of its own, so that a file which
// crashes OpenCASCADE, or makes it run away with time or memory, costs only this process.
//
// Standard input carries requests, standard output answers (StepReadingCodec.h); the process reads
// one file after another until its input ends. "--memory-limit-mb N" caps its address space.

#include "StepFileReader.h"
#include "wycenix/step/StepFailures.h"
#include "wycenix/step/StepReadingCodec.h"

#include <Message.hxx>
#include <Message_PrinterOStream.hxx>
#include <Standard_Failure.hxx>
#include <Standard_OutOfMemory.hxx>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

using namespace wycenix;
using namespace wycenix::step;

namespace {

std::uint64_t memoryLimitMegabytes = 0;

// A pipe or socket may deliver fewer bytes than asked for, so the loop goes on from where the last
// read stopped. End of input and an error both give false, possibly with part of the buffer
// filled.
bool readExactly(int fd, char* into, std::size_t size)
{
    while (size > 0) {
        const ssize_t got = ::read(fd, into, size);
        if (got <= 0)
            return false;
        into += got;
        size -= static_cast<std::size_t>(got);
    }
    return true;
}

bool writeAll(int fd, const char* from, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, from, size);
        if (written <= 0)
            return false;
        from += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Sends one frame: with a 5-byte payload, 1 + 8 + 5 = 14 bytes. The length is copied with memcpy
// because it starts at offset 1, where a 64-bit number is not aligned.
bool answer(int fd, AnswerKind kind, std::string_view payload)
{
    char header[1 + kLengthBytes];
    header[0] = static_cast<char>(kind);
    const std::uint64_t length = payload.size();
    std::memcpy(header + 1, &length, kLengthBytes);
    return writeAll(fd, header, sizeof header) && writeAll(fd, payload.data(), payload.size());
}

void limitMemory(int argc, char** argv)
{
    // The loop stops one short of the last argument, so argv[i + 1] is there to read. Zero, which
    // strtoull also gives for text without a number, leaves the process uncapped.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string_view(argv[i]) == "--memory-limit-mb")
            memoryLimitMegabytes = std::strtoull(argv[i + 1], nullptr, 10);
    if (memoryLimitMegabytes == 0)
        return;
    // The shift turns megabytes into bytes: 2048 becomes 2147483648.
    const rlim_t bytes = static_cast<rlim_t>(memoryLimitMegabytes) << 20;
    const rlimit limit{bytes, bytes};
    setrlimit(RLIMIT_AS, &limit);
}

// Encoding happens inside the try as well, so running out of memory there is reported like running
// out during the read. Standard_OutOfMemory derives from Standard_Failure and must be caught
// before it, or it would be answered with the wrong reason.
std::pair<AnswerKind, std::string> readOne(const std::string& bytes, StepDetail detail)
{
    try {
        auto outcome = readStepFile(bytes, detail);
        if (auto* reading = std::get_if<StepReading>(&outcome))
            return {AnswerKind::Reading, encodeStepReading(*reading)};
        return {AnswerKind::Failure, std::get<std::string>(outcome)};
    } catch (const std::bad_alloc&) {
        return {AnswerKind::Failure, memoryLimitText(memoryLimitMegabytes)};
    } catch (const Standard_OutOfMemory&) {
        return {AnswerKind::Failure, memoryLimitText(memoryLimitMegabytes)};
    } catch (const Standard_Failure&) {
        return {AnswerKind::Failure, kInterruptedText};
    }
}

} // namespace

int main(int argc, char** argv)
{
    limitMemory(argc, argv);
    // OpenCASCADE reports on standard output; answers go to a descriptor of their own.
    const int answers = dup(STDOUT_FILENO);
    // The copy above must be taken first: this call points standard output at standard error, and
    // text printed there would otherwise land between the answer frames.
    dup2(STDERR_FILENO, STDOUT_FILENO);
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_PrinterOStream));

    for (;;) {
        StepDetail detail{};
        // Input that ends here, between requests, is the normal way to stop and exits with 0.
        // Input that ends later, inside a request, exits with 1.
        if (!readExactly(STDIN_FILENO, reinterpret_cast<char*>(&detail), 1))
            return 0;
        if (detail != StepDetail::MeshesOnly && detail != StepDetail::WithMeasurement)
            return 1;
        std::uint64_t length = 0;
        if (!readExactly(STDIN_FILENO, reinterpret_cast<char*>(&length), kLengthBytes))
            return 1;
        std::string bytes;
        try {
            bytes.resize(length);
        } catch (const std::bad_alloc&) {
            // The file's bytes are still unread in the input and would be taken for the next
            // request, so the process answers and ends.
            answer(answers, AnswerKind::Failure, memoryLimitText(memoryLimitMegabytes));
            return 1;
        }
        if (!readExactly(STDIN_FILENO, bytes.data(), bytes.size()))
            return 1;
        auto [kind, payload] = readOne(bytes, detail);
        bytes = {};
        if (!answer(answers, kind, payload))
            return 1;
    }
}
