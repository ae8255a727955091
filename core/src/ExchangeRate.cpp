/*
 * Fetches the current rate of the euro or the US dollar from the NBP service. fetchExchangeRate
 * checks the currency and the configured address before any request, then tests the reply in
 * layers: connection, status, complete body, JSON shape, at least one rate. Each layer relies on
 * the one before it and has its own error text.
 */
#include "wycenix/core/ExchangeRate.h"

#include "wycenix/core/HttpClient.h"
#include "wycenix/core/HttpStatus.h"
#include "wycenix/core/Json.h"
#include "wycenix/core/JsonText.h"
#include "wycenix/core/Utf8.h"

#include <algorithm>
#include <vector>

namespace wycenix {
namespace {

std::string lowerAscii(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : char(c); });
    return text;
}

// The `mid` of every element of the reply's `rates`, in order.
Result<std::vector<double>> readRates(const std::string& body)
{
    auto parsed = parseJsonText(body);
    if (!parsed)
        return Error{parsed.error()};
    const Json& reply = parsed.value();
    if (!reply.is_object())
        return Error{std::string("oczekiwano obiektu JSON, podano ") + reply.type_name()};
    const auto rates = reply.find("rates");
    if (rates == reply.end())
        return Error{"brak pola `rates`"};
    if (!rates->is_array())
        return Error{std::string("pole `rates` nie jest listą, podano ") + rates->type_name()};
    std::vector<double> mids;
    for (const Json& rate : *rates) {
        const auto mid = rate.is_object() ? rate.find("mid") : rate.end();
        // One bad element fails the whole list. Each earlier element added one number, so with two
        // read the message names element 3, counted from one.
        if (!rate.is_object() || mid == rate.end() || !mid->is_number())
            return Error{"element " + std::to_string(mids.size() + 1) + " listy `rates` nie ma liczby `mid`"};
        mids.push_back(mid->get<double>());
    }
    return mids;
}

} // namespace

Result<double> fetchExchangeRate(const std::string& nbpServiceUrl, const std::string& currency,
                                 const RequestControl& control)
{
    // " EUR " becomes "eur"; error texts still show the currency as it was given.
    const std::string code = lowerAscii(trimUnicodeWhitespace(currency));
    // Since only these two codes pass, `code` can go into the URL below without escaping.
    if (code != "eur" && code != "usd")
        return Error{"Kurs NBP nie jest dostępny dla waluty " + currency + "."};
    if (nbpServiceUrl.empty())
        return Error{"Nie skonfigurowano adresu usługi kursów NBP (ustawienie instalacji nbpServiceUrl)."};

    const auto reply = httpGet(nbpServiceUrl + "/api/exchangerates/rates/a/" + code + "/?format=json", {},
                               control, limits::kExchangeRateReplyBytes);
    if (!reply)
        return Error{"Nie udało się połączyć z NBP: " + reply.error()};
    const HttpReply& answer = reply.value();
    if (answer.status < 200 || answer.status > 299)
        return Error{"NBP zwrócił błąd (" + httpStatusText(answer.status) + ")."};
    // The status can arrive and the body still break off, so a good status alone does not make the
    // body usable.
    if (answer.bodyFailure)
        return Error{"Nie udało się odczytać odpowiedzi NBP: " + *answer.bodyFailure};
    const auto rates = readRates(answer.body);
    if (!rates)
        return Error{"Nie udało się odczytać odpowiedzi NBP: " + rates.error()};
    // front() on an empty vector is undefined, so this test must stay ahead of it.
    if (rates.value().empty())
        return Error{"NBP nie zwrócił kursu."};
    return rates.value().front();
}

} // namespace wycenix
