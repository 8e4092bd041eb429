// A numbered file whose contents are made piece by piece: the same never-replace rules as a file written
// from one block, and nothing left behind when the making fails.
#include "FileWriting.h"
#include "ScratchDirectoryTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Writes numbered CSV files into a scratch directory through a callback that hands over the
// contents in pieces, then compares the names and bytes found there. One test starts with a name
// already taken and expects the pieces joined under the next one. The other throws after a large
// piece and expects an empty directory.
class StreamedFile : public ScratchDirectoryTest {
protected:
    StreamedFile() : ScratchDirectoryTest("streamed-file") {}

    // The returned function captures this, so it must not outlive the fixture. Number 2 gives
    // data2.csv inside dir.
    Platform::NumberedName Series() const
    {
        return [this](std::int32_t number) { return (dir / ("data" + std::to_string(number) + ".csv")).string(); };
    }
};

TEST_F(StreamedFile, PiecesAreJoinedInOrderUnderTheNextFreeName)
{
    // The temporary stream is closed at the end of this statement, so data1.csv is complete before
    // the search for a free name starts.
    std::ofstream(dir / "data1.csv") << "taken";
    std::int32_t counter = 0;
    const std::string big(1 << 20, 'x');
    const std::string name = Platform::WriteNumberedFile(counter, Series(), [&](const Platform::ContentWriter& write) {
        write("first,");
        write("");
        write(big);
        write(",last\n");
    });
    EXPECT_EQ(name, (dir / "data2.csv").string());
    EXPECT_EQ(counter, 2);
    EXPECT_EQ(Read("data2.csv"), "first," + big + ",last\n");
    EXPECT_EQ(Read("data1.csv"), "taken");
    EXPECT_EQ(Names(), (std::vector<std::string>{"data1.csv", "data2.csv"}));
}

TEST_F(StreamedFile, AFailureWhileMakingTheContentsLeavesNothing)
{
    std::int32_t counter = 0;
    EXPECT_THROW(Platform::WriteNumberedFile(counter, Series(),
                                             [](const Platform::ContentWriter& write) {
                                                 // A piece is handed over before the throw, so there
                                                 // is content to clean up.
                                                 write(std::string(100000, 'y'));
                                                 throw std::runtime_error("the contents could not be made");
                                             }),
                 std::runtime_error);
    EXPECT_TRUE(Names().empty()) << "no partial file under any name";
}

}  // namespace
