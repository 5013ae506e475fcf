/*
 * Runs poppler's command-line programs through the shell and turns what they produce into numbers
 * a test can compare. Facts about the document come from the captured text of pdfinfo. The
 * identity of a page comes from rendering it to a grey image beside the PDF and scanning one pixel
 * column for its first dark row.
 */
#include "PdfTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

bool HaveTool(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

int PdfInfoNumber(const std::string& path, const std::string& label) {
  std::string info = Output("pdfinfo " + Quoted(path) + " 2>/dev/null");
  size_t at = info.find(label + ":");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + label.size() + 1);
}

// Bar 3 starts at row 18 + 120 = 138, and (138 - 18 + 20) / 40 gives 3; the added 20 rounds, so an
// edge one row off still gives 3.
uint32_t PrintedPageNumber(const std::string& pdf, int page) {
  std::string prefix = fs::path(pdf).parent_path() / "probe";
  std::string pageText = std::to_string(page);
  // With -singlefile the output name gets no page number, so the image is exactly the prefix plus
  // ".pgm".
  std::system(("pdftoppm -r 72 -gray -singlefile -f " + pageText + " -l " + pageText + " " + Quoted(pdf) + " " +
               Quoted(prefix))
                  .c_str());
  std::ifstream in(prefix + ".pgm", std::ios::binary);
  std::string magic;
  int width = 0, height = 0, maxValue = 0;
  in >> magic >> width >> height >> maxValue;
  // Skips the one whitespace byte that ends the header; otherwise every pixel would shift by one.
  in.get();
  std::vector<unsigned char> pixels(size_t(width) * size_t(height));
  in.read(reinterpret_cast<char*>(pixels.data()), std::streamsize(pixels.size()));
  fs::remove(prefix + ".pgm");
  // The page's top-left is 18 points into the paper; column 100 crosses
  // every bar.
  for (int y = 0; y < height; ++y)
    if (pixels[size_t(y) * size_t(width) + 18 + 100] < 128) return uint32_t((y - 18 + 20) / 40);
  return 0;
}
