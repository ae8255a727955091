#include "Usage.h"

namespace wycenix::cli {

void printUsage(std::ostream& out)
{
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
           "  wycenix-cli stats <folder-roboczy> [--year RRRR|all] [--month 1-12]\n"
           "      Wypisuje statystyki sprzedaży jako JSON, tak jak pokazuje je ekran Statystyki: bez --year\n"
           "      wszystkie lata, --month tylko z rokiem. Kwoty w walucie bazowej (value bez zaokrągleń,\n"
           "      text jak na ekranie); daty ofert w strefie czasowej TZ.\n"
           "  wycenix-cli set-component <folder-roboczy> <numer-lub-folder-oferty> <id-komponentu>\n"
           "      Zmienia wycenę komponentu oferty w stanie „Szkic”: standardowe wejście to obiekt JSON\n"
           "      (JSON merge patch) z kluczami quantity, material, machining, postProcessing, otherCosts,\n"
           "      commercial; pozostałe klucze muszą być równe zapisanym. Obowiązują reguły edytora\n"
           "      (ceny z cennika, nowe id, materiał usuwa wymiary z modelu STEP). Komponent zostaje\n"
           "      wyceniony, oferta zapisana, a wynik wypisany tak jak w „quote”. Kod 1: odmowa (jeden\n"
           "      wiersz na standardowym wyjściu błędów, dokument bez zmian); 2: błędne wywołanie.\n"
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
           "  wycenix-cli --help\n"
           "      Wyświetla tę pomoc.\n";
}

} // namespace wycenix::cli
