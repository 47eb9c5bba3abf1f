# Gives the page help2man wrote (PAGE) its date in the form man page readers
# parse, YYYY-MM-DD, instead of help2man's month and year in words (which,
# translated, no reader can parse). The date is the build's, or the one in
# SOURCE_DATE_EPOCH.
file(READ ${PAGE} text)
string(TIMESTAMP today "%Y-%m-%d" UTC)
string(REGEX REPLACE "\n(\\.TH [^ ]+ \"[^\"]*\") \"[^\"]*\"" "\n\\1 \"${today}\"" text "${text}")
file(WRITE ${PAGE} "${text}")
