#include "values/EnumerationLists.h"

#include <type_traits>

#include "foundation/text/Vocabularies.h"

namespace EnumerationLists {

namespace {

constexpr const char* kBitmap[] = {"yes", "no", "notice", "question", "exclamation"};
constexpr const char* kCursor[] = {"arrow",  "wait",      "cross", "ibeam", "link",    "no",      "pen",
                                   "eraser", "selection", "move",  "size",  "arrowud", "arrowlr", "hollow"};
constexpr const char* kColor[] = {"text", "shape", "red", "green", "blue"};
constexpr const char* kControlType[] = {"empty",      "nobackground", "window",   "panel",    "control",
                                        "display",    "editor",       "static",   "button",   "captionbutton",
                                        "checkbox",   "tracker",      "vtracker", "rotator",  "knob",
                                        "hscrollbar", "vscrollbar",   "edit",     "switcher", "value",
                                        "selector",   "progressbar",  "tabset",   "menu",     "menubar"};
constexpr const char* kModalValue[] = {"none", "ok", "cancel", "yes", "no"};
constexpr const char* kLanguage[] = {
    "Default",     "C",          "Abkhazian",   "Afan",      "Afar",          "Afrikaans",
    "Albanian",    "Amharic",    "Arabic",      "Armenian",  "Assamese",      "Aymara",
    "Azerbaijani", "Bashkir",    "Basque",      "Bengali",   "Bhutani",       "Bihari",
    "Bislama",     "Breton",     "Bulgarian",   "Burmese",   "Byelorussian",  "Cambodian",
    "Catalan",     "Chinese",    "Corsican",    "Croatian",  "Czech",         "Danish",
    "Dutch",       "English",    "Esperanto",   "Estonian",  "Faroese",       "Fiji",
    "Finnish",     "French",     "Frisian",     "Gaelic",    "Galician",      "Georgian",
    "German",      "Greek",      "Greenlandic", "Guarani",   "Gujarati",      "Hausa",
    "Hebrew",      "Hindi",      "Hungarian",   "Icelandic", "Indonesian",    "Interlingua",
    "Interlingue", "Inuktitut",  "Inupiak",     "Irish",     "Italian",       "Japanese",
    "Javanese",    "Kannada",    "Kashmiri",    "Kazakh",    "Kinyarwanda",   "Kirghiz",
    "Korean",      "Kurdish",    "Kurundi",     "Laothian",  "Latin",         "Latvian",
    "Lingala",     "Lithuanian", "Macedonian",  "Malagasy",  "Malay",         "Malayalam",
    "Maltese",     "Maori",      "Marathi",     "Moldavian", "Mongolian",     "Nauru",
    "Nepali",      "Norwegian",  "Occitan",     "Oriya",     "Pashto",        "Persian",
    "Polish",      "Portuguese", "Punjabi",     "Quechua",   "RhaetoRomance", "Romanian",
    "Russian",     "Samoan",     "Sangho",      "Sanskrit",  "Serbian",       "SerboCroatian",
    "Sesotho",     "Setswana",   "Shona",       "Sindhi",    "Singhalese",    "Siswati",
    "Slovak",      "Slovenian",  "Somali",      "Spanish",   "Sundanese",     "Swahili",
    "Swedish",     "Tagalog",    "Tajik",       "Tamil",     "Tatar",         "Telugu",
    "Thai",        "Tibetan",    "Tigrinya",    "Tonga",     "Tsonga",        "Turkish",
    "Turkmen",     "Twi",        "Uigur",       "Ukrainian", "Urdu",          "Uzbek",
    "Vietnamese",  "Volapuk",    "Welsh",       "Wolof",     "Xhosa",         "Yiddish",
    "Yoruba",      "Zhuang",     "Zulu",        "Nynorsk"};

constexpr const char* kCountry[] = {"Default",
                                    "Afghanistan",
                                    "Albania",
                                    "Algeria",
                                    "AmericanSamoa",
                                    "Andorra",
                                    "Angola",
                                    "Anguilla",
                                    "Antarctica",
                                    "AntiguaAndBarbuda",
                                    "Argentina",
                                    "Armenia",
                                    "Aruba",
                                    "Australia",
                                    "Austria",
                                    "Azerbaijan",
                                    "Bahamas",
                                    "Bahrain",
                                    "Bangladesh",
                                    "Barbados",
                                    "Belarus",
                                    "Belgium",
                                    "Belize",
                                    "Benin",
                                    "Bermuda",
                                    "Bhutan",
                                    "Bolivia",
                                    "BosniaAndHerzegowina",
                                    "Botswana",
                                    "BouvetIsland",
                                    "Brazil",
                                    "BritishIndianOceanTerritory",
                                    "BruneiDarussalam",
                                    "Bulgaria",
                                    "BurkinaFaso",
                                    "Burundi",
                                    "Cambodia",
                                    "Cameroon",
                                    "Canada",
                                    "CapeVerde",
                                    "CaymanIslands",
                                    "CentralAfricanRepublic",
                                    "Chad",
                                    "Chile",
                                    "China",
                                    "ChristmasIsland",
                                    "CocosIslands",
                                    "Colombia",
                                    "Comoros",
                                    "DemocraticRepublicOfCongo",
                                    "PeoplesRepublicOfCongo",
                                    "CookIslands",
                                    "CostaRica",
                                    "IvoryCoast",
                                    "Croatia",
                                    "Cuba",
                                    "Cyprus",
                                    "CzechRepublic",
                                    "Denmark",
                                    "Djibouti",
                                    "Dominica",
                                    "DominicanRepublic",
                                    "EastTimor",
                                    "Ecuador",
                                    "Egypt",
                                    "ElSalvador",
                                    "EquatorialGuinea",
                                    "Eritrea",
                                    "Estonia",
                                    "Ethiopia",
                                    "FalklandIslands",
                                    "FaroeIslands",
                                    "Fiji",
                                    "Finland",
                                    "France",
                                    "MetropolitanFrance",
                                    "FrenchGuiana",
                                    "FrenchPolynesia",
                                    "FrenchSouthernTerritories",
                                    "Gabon",
                                    "Gambia",
                                    "Georgia",
                                    "Germany",
                                    "Ghana",
                                    "Gibraltar",
                                    "Greece",
                                    "Greenland",
                                    "Grenada",
                                    "Guadeloupe",
                                    "Guam",
                                    "Guatemala",
                                    "Guinea",
                                    "GuineaBissau",
                                    "Guyana",
                                    "Haiti",
                                    "HeardAndMcDonaldIslands",
                                    "Honduras",
                                    "HongKong",
                                    "Hungary",
                                    "Iceland",
                                    "India",
                                    "Indonesia",
                                    "Iran",
                                    "Iraq",
                                    "Ireland",
                                    "Israel",
                                    "Italy",
                                    "Jamaica",
                                    "Japan",
                                    "Jordan",
                                    "Kazakhstan",
                                    "Kenya",
                                    "Kiribati",
                                    "DemocraticRepublicOfKorea",
                                    "RepublicOfKorea",
                                    "Kuwait",
                                    "Kyrgyzstan",
                                    "Lao",
                                    "Latvia",
                                    "Lebanon",
                                    "Lesotho",
                                    "Liberia",
                                    "LibyanArabJamahiriya",
                                    "Liechtenstein",
                                    "Lithuania",
                                    "Luxembourg",
                                    "Macau",
                                    "Macedonia",
                                    "Madagascar",
                                    "Malawi",
                                    "Malaysia",
                                    "Maldives",
                                    "Mali",
                                    "Malta",
                                    "MarshallIslands",
                                    "Martinique",
                                    "Mauritania",
                                    "Mauritius",
                                    "Mayotte",
                                    "Mexico",
                                    "Micronesia",
                                    "Moldova",
                                    "Monaco",
                                    "Mongolia",
                                    "Montserrat",
                                    "Morocco",
                                    "Mozambique",
                                    "Myanmar",
                                    "Namibia",
                                    "Nauru",
                                    "Nepal",
                                    "Netherlands",
                                    "NetherlandsAntilles",
                                    "NewCaledonia",
                                    "NewZealand",
                                    "Nicaragua",
                                    "Niger",
                                    "Nigeria",
                                    "Niue",
                                    "NorfolkIsland",
                                    "NorthernMarianaIslands",
                                    "Norway",
                                    "Oman",
                                    "Pakistan",
                                    "Palau",
                                    "PalestinianTerritory",
                                    "Panama",
                                    "PapuaNewGuinea",
                                    "Paraguay",
                                    "Peru",
                                    "Philippines",
                                    "Pitcairn",
                                    "Poland",
                                    "Portugal",
                                    "PuertoRico",
                                    "Qatar",
                                    "Reunion",
                                    "Romania",
                                    "RussianFederation",
                                    "Rwanda",
                                    "SaintKittsAndNevis",
                                    "StLucia",
                                    "StVincentAndTheGrenadines",
                                    "Samoa",
                                    "SanMarino",
                                    "SaoTomeAndPrincipe",
                                    "SaudiArabia",
                                    "Senegal",
                                    "Seychelles",
                                    "SierraLeone",
                                    "Singapore",
                                    "Slovakia",
                                    "Slovenia",
                                    "SolomonIslands",
                                    "Somalia",
                                    "SouthAfrica",
                                    "SouthGeorgiaAndTheSouthSandwichIslands",
                                    "Spain",
                                    "SriLanka",
                                    "StHelena",
                                    "StPierreAndMiquelon",
                                    "Sudan",
                                    "Suriname",
                                    "SvalbardAndJanMayenIslands",
                                    "Swaziland",
                                    "Sweden",
                                    "Switzerland",
                                    "SyrianArabRepublic",
                                    "Taiwan",
                                    "Tajikistan",
                                    "Tanzania",
                                    "Thailand",
                                    "Togo",
                                    "Tokelau",
                                    "Tonga",
                                    "TrinidadAndTobago",
                                    "Tunisia",
                                    "Turkey",
                                    "Turkmenistan",
                                    "TurksAndCaicosIslands",
                                    "Tuvalu",
                                    "Uganda",
                                    "Ukraine",
                                    "UnitedArabEmirates",
                                    "UnitedKingdom",
                                    "UnitedStates",
                                    "UnitedStatesMinorOutlyingIslands",
                                    "Uruguay",
                                    "Uzbekistan",
                                    "Vanuatu",
                                    "VaticanCityState",
                                    "Venezuela",
                                    "VietNam",
                                    "BritishVirginIslands",
                                    "USVirginIslands",
                                    "WallisAndFutunaIslands",
                                    "WesternSahara",
                                    "Yemen",
                                    "Yugoslavia",
                                    "Zambia",
                                    "Zimbabwe"};

// The lookups of one keyword table, as the plain functions a list holds.
template <auto& table>
std::int32_t Find(const YString& name) {
  return table.Lookup(name);
}

template <auto& table>
const char* Name(std::int32_t index) {
  return table.GetKeyword(index);
}

// A list of the table's names; a count beyond them adds indices that have no name.
template <auto& table>
constexpr YEnumList List(const char* typeName, std::int32_t fallback,
                         std::int32_t count = std::remove_reference_t<decltype(table)>::kCount) {
  return YEnumList{typeName, count, fallback, &Find<table>, &Name<table>};
}

}  // namespace

constinit YKeywordTable<5> BitmapNames{kBitmap};
constinit YKeywordTable<14> CursorNames{kCursor};
constinit YKeywordTable<5> ColorNames{kColor};
constinit YKeywordTable<142> LanguageNames{kLanguage};
constinit YKeywordTable<241> CountryNames{kCountry};
constinit YKeywordTable<25> ControlTypeNames{kControlType};
constinit YKeywordTable<5> ModalValueNames{kModalValue};

const YEnumList StandardIcon = List<Vocabularies::Icon>("stdicon", 0);
const YEnumList StandardBitmap = List<BitmapNames>("stdbitmap", 0);
// The two last cursor shapes have no name.
const YEnumList StandardCursor = List<CursorNames>("stdcursor", 0, 16);
const YEnumList StandardFont = List<Vocabularies::Font>("stdfont", 0);
const YEnumList StandardColor = List<ColorNames>("stdcolor", 1);
const YEnumList HorizontalObjectLayout = List<Vocabularies::HorizontalAlign>("horizontalobjectlayout", 1);
const YEnumList VerticalObjectLayout = List<Vocabularies::VerticalAlign>("verticalobjectlayout", 1);
const YEnumList Language = List<LanguageNames>("language", 31);
const YEnumList Country = List<CountryNames>("country", 0);
const YEnumList ThreadPriority = List<Vocabularies::ThreadPriority>("threadpriority", 3);
const YEnumList ControlType = List<ControlTypeNames>("controltype", 2);
const YEnumList CaptionType = List<Vocabularies::CaptionType>("captiontype", 0);
const YEnumList ModalValue = List<ModalValueNames>("modalvalue", 0);
const YEnumList CheckBoxState = List<Vocabularies::CheckState>("checkboxstate", 0);
const YEnumList PitchDetectionMode = List<Vocabularies::PitchDetectionMode>("", 0);
const YEnumList HarmonicDetectionMode = List<Vocabularies::HarmonicDetectionMode>("", 2);

const YEnumList* const DescriptionLists[kDescriptionListCount] = {
    &StandardIcon,         &StandardBitmap, &StandardCursor, &StandardFont,   &StandardColor, &HorizontalObjectLayout,
    &VerticalObjectLayout, &Language,       &Country,        &ThreadPriority, &ControlType,   &CaptionType,
    &ModalValue,           &CheckBoxState};

const YEnumList* FindDescriptionList(const YString& typeName) {
  for (const YEnumList* list : DescriptionLists) {
    if (typeName.CompareNoCase(YString::Literal(list->typeName)) == 0) return list;
  }
  return nullptr;
}

}  // namespace EnumerationLists
