#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <random>

#include "BackendFixture.h"
#include "TestDatabase.h"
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

const std::string PngSignature("\x89PNG\r\n\x1a\n", 8);
const std::string JpegSignature("\xff\xd8\xff\xe0", 4);

/// Random bytes after a picture's signature, `size` in all.
std::string Picture(const std::string& signature, std::size_t size) {
    return signature + RandomBytes(size - signature.size());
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
        std::string signature;
        std::size_t size;
        std::string fileName;
        std::string contentType;
        std::string servedType;  // what the bytes are, whatever was declared
    };
    const Case cases[] = {
        {"1 MiB picture", PngSignature, 1 << 20, "20240101120000000.png", "image/png", "image/png"},
        {"path trick in the file name", PngSignature, 1000, "../../escaped.png", "image/png", "image/png"},
        {"absolute file name", JpegSignature, 10, "/etc/passwd", "image/jpeg", "image/jpeg"},
        {"content type that is not one", PngSignature, 10, "a.png", "no type at all", "image/png"},
        {"a JPEG declared as PNG", JpegSignature, 5000, "a.png", "image/png", "image/jpeg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto before = FilesIn(MediaDir());
        const std::string bytes = Picture(c.signature, c.size);
        auto upload = Upload(bytes, c.fileName, c.contentType);
        const rest::Response& answer = Await(upload);
        EXPECT_EQ(answer.status, 201);
        auto media = engine::FromJson<tower::Media>(answer.body);
        ASSERT_TRUE(media) << answer.body;

        const auto after = FilesIn(MediaDir());
        ASSERT_EQ(after.size(), before.size() + 1);
        std::vector<std::string> added;
        std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
        const std::filesystem::path stored = added.at(0);
        EXPECT_EQ(stored.parent_path(), MediaDir());
        EXPECT_TRUE(backend::MediaFolder::IsStoredName(stored.filename().string())) << stored;
        EXPECT_FALSE(std::filesystem::exists(data->Path() / "escaped.png"));

        auto download = client->Get(Url("/downloads/?media_id=" + std::to_string(media->media_id)));
        const rest::Response& file = Await(download);
        EXPECT_TRUE(file.body == bytes) << "bytes differ";
        EXPECT_EQ(file.contentType, c.servedType);
        EXPECT_EQ(media->data.substr(media->data.size() - 4), c.servedType == "image/png" ? ".png" : ".jpg");
    }
}

TEST_F(MediaTest, DownloadsAreNeverSniffedOrShownInPlace) {
    auto upload = Upload(Picture(PngSignature, 100), "a.png");
    auto media = engine::FromJson<tower::Media>(Await(upload).body);
    ASSERT_TRUE(media);
    const std::string url = Url("/downloads/?media_id=" + std::to_string(media->media_id));
    // The fixture's client keeps no headers; ask with curl, as any browser-like client would.
    const std::string command = "curl -s -D - -o /dev/null --cacert '" + certs.caFile.string() + "' '" + url + "'";
    std::string headers;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char chunk[4096];
        for (std::size_t n; (n = fread(chunk, 1, sizeof chunk, pipe)) > 0;) headers.append(chunk, n);
        pclose(pipe);
    }
    for (char& c : headers) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(headers.find("x-content-type-options: nosniff"), std::string::npos) << headers;
    EXPECT_NE(headers.find("content-disposition: attachment; filename=\"media-" + std::to_string(media->media_id) +
                           ".png\""),
              std::string::npos)
        << headers;
}

TEST_F(MediaTest, OnlyPicturesAreStoredWhateverTheirDeclaredType) {
    const auto before = FilesIn(MediaDir());
    struct Case {
        const char* name;
        std::string bytes;
        std::string contentType;
    };
    const Case cases[] = {
        {"HTML", "<html><script>alert(document.cookie)</script></html>", "text/html"},
        {"SVG", R"(<svg xmlns="http://www.w3.org/2000/svg"><script>alert(1)</script></svg>)", "image/svg+xml"},
        {"HTML declared as PNG", "<!doctype html><script>alert(1)</script>", "image/png"},
        {"random bytes declared as JPEG", RandomBytes(4096), "image/jpeg"},
        {"a PNG signature cut short", PngSignature.substr(0, 7), "image/png"},
        {"empty file", "", "image/png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto upload = Upload(c.bytes, "x.png", c.contentType);
        const rest::RequestError& error = AwaitFailure(upload);
        EXPECT_EQ(error.status, 400);
        auto json = engine::ParseJson(error.body);
        ASSERT_TRUE(json) << error.body;
        EXPECT_TRUE(json->contains("upload")) << error.body;
    }
    EXPECT_EQ(FilesIn(MediaDir()), before);
    EXPECT_EQ(Call(rest::Method::Get, "/media/1").status, 404);
}

TEST_F(MediaTest, UnfinishedSavesAreRemovedAtStart) {
    auto upload = Upload(Picture(PngSignature, 100), "a.png");
    const auto media = engine::FromJson<tower::Media>(Await(upload).body);
    ASSERT_TRUE(media);
    StopServer();
    const std::filesystem::path leftover = MediaDir() / (media->data + ".tmp4242-17");
    const std::filesystem::path recent = MediaDir() / (media->data + ".tmp4243-18");
    const std::filesystem::path foreign = MediaDir() / "notes.tmp.txt";
    for (const auto& file : {leftover, recent, foreign}) std::ofstream(file) << "partial";
    std::filesystem::last_write_time(leftover, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    StartServer(20, false);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    // A backend sharing its database shares the folder: a recent one may be another backend's save.
    EXPECT_EQ(std::filesystem::exists(recent), OnPostgres());
    EXPECT_TRUE(std::filesystem::exists(foreign)) << "only the server's own temporary files go";
    EXPECT_TRUE(std::filesystem::exists(MediaDir() / media->data));
    auto download = client->Get(Url("/downloads/?media_id=" + std::to_string(media->media_id)));
    EXPECT_EQ(Await(download).status, 200);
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
