/*
 * Holds the command-line help as one Polish text and writes it to the stream the caller passes. It
 * keeps no state and decides no exit code: main sends it to standard output for --help and returns
 * 0, or to standard error for a missing or unknown verb and returns 2. The text is typed by hand
 * and nothing ties it to the comparisons in main, so a verb renamed there, or one whose arguments
 * or exit codes change, needs its entry edited here too.
 */
#include "Usage.h"

namespace wycenix::cli {

void printUsage(std::ostream& out)
{
    // Adjacent literals are joined into one string, so a printed line ends only where a piece
    // holds \n. The piece ending in "i " has none, and the "wypisuje\n" after it therefore
    // continues the same printed line; adding a \n there would break the sentence in two.
    out << "Użycie:\n"
           "  wycenix-cli invoke <polecenie> [<argumenty-json> | -]\n"
           "      Wykonuje polecenie rdzenia (np. list_offers) z argumentami w postaci obiektu JSON\n"
           "      (domyślnie {}; \"-\" czyta je ze standardowego wejścia). Wynik JSON trafia na\n"
           "      standardowe wyjście (kod 0), tekst błędu na standardowe wyjście błędów (kod 1).\n"
           "  wycenix-cli new-offer <folder-roboczy> [--title T] [--client ID] [PLIK…]\n"
           "      Tworzy ofertę tak jak lista ofert (numer, folder, dokument), importuje pliki po kolei,\n"
           "      dopasowuje z nich komponenty i wypisuje dokument nowej oferty.\n"
           "  wycenix-cli quote <folder-roboczy> <numer-lub-folder-oferty>\n"
           "      Wypisuje wycenę oferty jako JSON: koszty i ceny każdego komponentu oraz sumy oferty.\n"
           "  wycenix-cli check <folder-roboczy>\n"
           "      Sprawdza folder roboczy, niczego w nim nie zmieniając (np. przed kopią zapasową), i "
           "wypisuje\n"
           "      JSON: uszkodzone dokumenty (z kopiami zachowanymi obok), pliki tymczasowe przerwanych\n"
           "      zapisów, foldery ofert i zleceń bez dokumentu oraz numery zajęte przez kilka folderów.\n"
           "      Kod 0: nic nie znaleziono; 1: są znaleziska; 2: folderu roboczego nie ma lub nie można\n"
           "      go odczytać (opis na standardowym wyjściu błędów).\n"
           "  wycenix-cli measure <plik.step>\n"
           "      Mierzy model STEP i wypisuje JSON: gabaryt (bounds), przewidywany półfabrykat (guess),\n"
           "      objętość i powierzchnię detalu, nazwę, liczbę zmierzonych brył i ścian oraz ostrzeżenia.\n"
           "      Kod 0; gdy pliku nie da się zmierzyć, powód na standardowym wyjściu błędów (kod 1).\n"
           "  wycenix-cli check-update\n"
           "      Sprawdza, czy jest nowsza wersja programu (adres manifestu i klucz z ustawień "
           "instalacji),\n"
           "      i wypisuje JSON: available, currentVersion, version, notes, date, url. Bez adresu\n"
           "      manifestu nic nie wysyła i wypisuje {\"available\": false, \"configured\": false}.\n"
           "  wycenix-cli download-update <folder>\n"
           "      Pobiera nowszą wersję do folderu i sprawdza jej podpis; wypisuje JSON: available,\n"
           "      version, file. Pakiet z niepoprawnym podpisem jest usuwany, a folder zostaje bez zmian.\n"
           "  wycenix-cli verify-update <plik> <plik-podpisu>\n"
           "      Sprawdza podpis minisign pliku kluczem z ustawień instalacji i wypisuje JSON: valid,\n"
           "      keyId, trustedComment.\n"
           "      Kod 0; błąd (po polsku) na standardowym wyjściu błędów (kod 1).\n"
           "  wycenix-cli --help\n"
           "      Wyświetla tę pomoc.\n";
}

} // namespace wycenix::cli
