// The file stream test that destroys a stream still holding its files leaves their records behind on purpose.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:OpenTwiceAndDropTheStream\n";
}
