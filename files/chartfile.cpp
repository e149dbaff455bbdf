/*
 * Joins the steps between a document in the heap and a whole file on disk. Saving builds a
 * ChartImage from the document, encodes it to bytes and hands those to the safe writer; loading
 * reads the bytes, decodes them into an image and loads that into the document. The preferences
 * flag goes through each step, so charts and preferences share one path.
 */
#include "files/chartfile.h"

#include "files/chartcodec.h"
#include "files/chartload.h"
#include "files/chartstore.h"
#include "files/fileread.h"
#include "files/safewrite.h"

int CHF_WriteChartBytes(ObjRef doc, bool preferences, std::vector<BYTE>* out)
{
    out->clear();
    ChartImage img;
    int err = CHF_BuildImage(doc, preferences, &img);
    if (!err)
        err = CHF_Encode(img, preferences, out);
    // The caller gets an empty vector on failure, whatever the encoder had appended by then.
    if (err)
        out->clear();
    return err;
}

int CHF_ReadChartBytes(ObjRef doc, const BYTE* data, size_t size, bool preferences)
{
    ChartImage img;
    // Decoding fills a local image, so bytes that do not parse are refused before the document is
    // touched.
    int err = CHF_Decode(data, size, preferences, &img);
    if (err)
        return err;
    return CHF_LoadImage(doc, &img, preferences);
}

namespace {

int writeFile(ObjRef doc, const std::string& path, bool preferences)
{
    std::vector<BYTE> bytes;
    int err = CHF_WriteChartBytes(doc, preferences, &bytes);
    return err ? err : SAFE_WriteFile(path, bytes);
}

int readFile(ObjRef doc, const std::string& path, bool preferences)
{
    std::vector<BYTE> bytes;
    int err = FILE_ReadAll(path, &bytes);
    return err ? err : CHF_ReadChartBytes(doc, bytes.data(), bytes.size(), preferences);
}

} // namespace

int CHF_WriteChart(ObjRef doc, const std::string& path) { return writeFile(doc, path, false); }
int CHF_ReadChart(ObjRef doc, const std::string& path) { return readFile(doc, path, false); }
int CHF_WritePreferences(ObjRef doc, const std::string& path) { return writeFile(doc, path, true); }
int CHF_ReadPreferences(ObjRef doc, const std::string& path) { return readFile(doc, path, true); }

bool CHF_IsChartFile(const std::string& path)
{
    std::vector<BYTE> bytes;
    return FILE_ReadAll(path, &bytes) == 0 && CHF_CheckHeader(bytes.data(), bytes.size()) == 0;
}
