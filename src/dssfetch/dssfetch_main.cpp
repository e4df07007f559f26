// dssfetch: the survey query is the one argument.
#include "dssfetch/dssfetch.h"

int main(int argc, char** argv)
{
    return static_cast<int>(dssfetch::FetchSurveyImage(argc >= 2 ? argv[1] : ""));
}
