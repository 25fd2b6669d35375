/*
 * Checks uploads through multipart forms against a live server, both by the answers and by what
 * lands in the media folder. Accepted files are found by comparing folder listings taken before
 * and after, then downloaded and compared byte for byte. Refused forms must produce a client error
 * and leave the listing as it was.
 */
#include <gtest/gtest.h>

#include <random>

#include "BackendFixture.h"
#include "backend/MediaFolder.h"
#include "services/records/Media.h"

namespace backend_test {
namespace {

// Goes into subfolders too, so a file stored below the top level is still noticed. The sorted
// result is needed by set_difference and makes two listings comparable with ==.
std::vector<std::string> FilesIn(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The fixed seed gives the same bytes on each run. Values cover 0 to 255, so zero bytes and bytes
// that are not text go through the upload as well.
std::string RandomBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

class MediaTest : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        StartServer(20, false);
    }
    // A section is name, value, file name and content type. The last two stay empty for plain
    // fields and are filled for the file itself.
    rest::Promise<rest::Response> Upload(const std::string& bytes, const std::string& fileName,
                                         const std::string& type = "image/png") {
        return client->PostForm(Url("/uploads/"),
                                {{"type_id", "0", "", ""}, {"path", "0", "", ""}, {"upload", bytes, fileName, type}});
    }
};

TEST_F(MediaTest, UploadsRoundTripByteForByteUnderGeneratedNames) {
    struct Case {
        const char* name;
        std::size_t size;
        std::string fileName;
        std::string contentType;
        std::string servedType;
    };
    // The file names try to steer where the file goes, with parent steps or an absolute path. In
    // the last row the type is not a valid content type, so the download must fall back to
    // application/octet-stream.
    const Case cases[] = {
        {"1 MiB picture", 1 << 20, "20240101120000000.png", "image/png", "image/png"},
        {"path trick in the file name", 1000, "../../escaped.png", "image/png", "image/png"},
        {"absolute file name", 10, "/etc/passwd", "image/jpeg", "image/jpeg"},
        {"content type that is not one", 10, "a.png", "no type at all", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = FilesIn(MediaDir());
        const std::string bytes = RandomBytes(c.size);
        auto upload = Upload(bytes, c.fileName, c.contentType);
        const rest::Response& answer = Await(upload);
        EXPECT_EQ(answer.status, 201);
        auto media = engine::FromJson<tower::Media>(answer.body);
        ASSERT_TRUE(media) << answer.body;

        const auto after = FilesIn(MediaDir());
        ASSERT_EQ(after.size(), before.size() + 1);
        std::vector<std::string> added;
        // Both listings are sorted, as set_difference requires. The size check above guarantees
        // one extra entry, and this picks out its path.
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        const std::filesystem::path stored = added.at(0);
        EXPECT_EQ(stored.parent_path(), MediaDir());
        EXPECT_TRUE(backend::MediaFolder::IsStoredName(stored.filename().string())) << stored;
        EXPECT_FALSE(std::filesystem::exists(data->Path() / "escaped.png"));

        auto download = client->Get(Url("/downloads/?media_id=" + std::to_string(media->media_id)));
        const rest::Response& file = Await(download);
        // Compared inside EXPECT_TRUE so that a failure does not print up to 1 MiB of binary data.
        EXPECT_TRUE(file.body == bytes) << "bytes differ";
        EXPECT_EQ(file.contentType, c.servedType);
    }
}

TEST_F(MediaTest, BadUploadsAreRefusedAndNothingIsStored) {
    const auto before = FilesIn(MediaDir());
    struct Case {
        const char* name;
        std::vector<rest::FormSection> form;
        long status;
    };
    // The last form carries 16,777,217 bytes, one more than 16 MiB, and must be told apart by
    // status 413 from the malformed ones, which get 400.
    const Case cases[] = {
        {"no file part", {{"type_id", "0", "", ""}, {"path", "0", "", ""}}, 400},
        {"file part without a file name", {{"upload", "bytes", "", ""}}, 400},
        {"non-numeric type", {{"type_id", "png", "", ""}, {"upload", "bytes", "a.png", "image/png"}}, 400},
        {"over 16 MiB", {{"upload", std::string((16 << 20) + 1, 'x'), "big.png", "image/png"}}, 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto upload = client->PostForm(Url("/uploads/"), c.form);
        // An error status settles the promise as a failure, so the status and body are read from
        // the error. The body must still be JSON.
        const rest::RequestError& error = AwaitFailure(upload);
        EXPECT_EQ(error.status, c.status);
        EXPECT_TRUE(engine::ParseJson(error.body)) << error.body;
    }
    EXPECT_EQ(Call(rest::Method::Post, "/uploads/", R"({"upload":"x"})").status, 400) << "JSON is not a form";
    // Built by hand because the form has to be broken: the part opens after --zzz, but the closing
    // --zzz-- never comes.
    rest::Request garbled;
    garbled.method = rest::Method::Post;
    garbled.url = Url("/uploads/");
    garbled.contentType = "multipart/form-data; boundary=zzz";
    garbled.body = "--zzz\r\nContent-Disposition: form-data; name=\"upload\"; filename=\"a\"\r\n\r\nno end";
    auto broken = client->Send(garbled);
    EXPECT_EQ(AwaitFailure(broken).status, 400) << "a form cut short";
    // After all the refusals the server must still answer, the folder must list the same paths,
    // and no media record with id 1 may exist.
    EXPECT_EQ(Call(rest::Method::Get, "/health").status, 200);
    EXPECT_EQ(FilesIn(MediaDir()), before);
    EXPECT_EQ(Call(rest::Method::Get, "/media/1").status, 404);
}

}  // namespace
}  // namespace backend_test
