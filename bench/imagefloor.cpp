// kvxref-imagefloor ROUNDS: the least that any program must do to know that image files decode, with none of our code:
// each file decoded once, one after another, on one thread, by the image library reading it front to back. It reads
// one path a line, and prints the milliseconds of each round.
#include <vips/vips.h>

#include <chrono>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool decodes(const std::string& path)
{
    VipsImage* image = vips_image_new_from_file(path.c_str(), "access", VIPS_ACCESS_SEQUENTIAL, nullptr);
    double mean = 0;
    const bool decoded = image && vips_avg(image, &mean, nullptr) == 0;
    if (image)
        g_object_unref(image);
    return decoded;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || VIPS_INIT(argv[0]) != 0) {
        std::cerr << "usage: kvxref-imagefloor ROUNDS < paths\n";
        return EXIT_FAILURE;
    }
    vips_concurrency_set(1);
    // Each decode is a new file to the library, as it is to the host.
    vips_cache_set_max(0);
    std::vector<std::string> paths;
    for (std::string path; std::getline(std::cin, path);)
        paths.push_back(path);

    // Round 0 loads the library's loaders and brings the files into the page cache, and is not counted.
    const int rounds = std::atoi(argv[1]);
    for (int round = 0; round <= rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (const std::string& path : paths)
            if (!decodes(path)) {
                std::cerr << "kvxref-imagefloor: " << path << " does not decode: " << vips_error_buffer() << '\n';
                return EXIT_FAILURE;
            }
        const std::chrono::duration<double, std::milli> time = std::chrono::steady_clock::now() - start;
        if (round > 0)
            std::cout << time.count() << '\n';
    }
    vips_shutdown();
}
