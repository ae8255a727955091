#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fputs("Użycie: wycenix-cli invoke <polecenie> [<argumenty-json>]\n", stderr);
        return 2;
    }
    std::fprintf(stderr, "Nieznane polecenie: %s\n", argv[1]);
    return 2;
}
