#include "Usage.h"

namespace wycenix::cli {

void printUsage(std::ostream& out)
{
    out << "Użycie:\n"
           "  wycenix-cli invoke <polecenie> [<argumenty-json> | -]\n"
           "      Wykonuje polecenie rdzenia (np. list_offers) z argumentami w postaci obiektu JSON\n"
           "      (domyślnie {}; \"-\" czyta je ze standardowego wejścia). Wynik JSON trafia na\n"
           "      standardowe wyjście (kod 0), tekst błędu na standardowe wyjście błędów (kod 1).\n"
           "  wycenix-cli --help\n"
           "      Wyświetla tę pomoc.\n";
}

} // namespace wycenix::cli
